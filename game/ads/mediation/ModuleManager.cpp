/*
 * Keeps factories, events and methods under class names in one registry, together with the single
 * module made from it. Registration has to come before use: for an unknown name InitModule returns
 * false and HookUpDelegate throws. HookUpDelegate resolves the name with Find, then Bind checks
 * the argument form and subscribes. The engine's static reset empties the whole registry, so names
 * must be registered again after it.
 */
#include "game/ads/mediation/ModuleManager.h"

#include <utility>

#include "engine/core/StaticReset.h"
#include "game/ads/mediation/AdSetupError.h"
#include "game/ads/mediation/Logger.h"

namespace QEL::Ads::Internal {

namespace {
constexpr std::string_view kTag = "[ModuleManager] ";

struct Registry {
    // std::less<> lets IsModuleRegistered search with a string_view without building a string.
    std::map<std::string, ModuleManager::Factory, std::less<>> modules;
    std::map<std::string, std::map<std::string, ModuleManager::EventRef>, std::less<>> listeners;
    std::map<std::string, std::map<std::string, ModuleManager::Method>, std::less<>> methods;
    std::shared_ptr<IAdSetter> classInstance;
    std::string className;
    // Holds the subscriptions made by HookUpDelegate, which keeps the handlers attached until the
    // reset clears it.
    engine::SubscriptionBag bindings;
};

Registry& State() {
    static Registry registry;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] {
        // Handlers are detached before the module goes, so no event reaches them while it is being
        // destroyed. The module is released while the name tables are still whole; the assignment
        // then empties those.
        registry.bindings.Clear();
        registry.classInstance.reset();
        registry = Registry{};
    });
    return registry;
}
}  // namespace

void ModuleManager::RegisterModule(const std::string& className, Factory factory) {
    // An empty factory counts as an entry too: registered first, it keeps a later real one out and
    // the class stays unloadable.
    State().modules.try_emplace(className, std::move(factory));
}

void ModuleManager::RegisterListenerEvent(const std::string& className, const std::string& eventName,
                                          EventRef event) {
    State().listeners[className].try_emplace(eventName, event);
}

void ModuleManager::RegisterMethod(const std::string& className, const std::string& methodName,
                                   Method method) {
    State().methods[className].try_emplace(methodName, std::move(method));
}

bool ModuleManager::IsModuleRegistered(std::string_view className) {
    auto it = State().modules.find(className);
    return it != State().modules.end() && it->second;
}

bool ModuleManager::InitModule(const std::string& moduleManagerClassName) {
    Registry& state = State();
    auto it = state.modules.find(moduleManagerClassName);
    if (it == state.modules.end() || !it->second) {
        Logger::Log(kTag, "no module class " + moduleManagerClassName);
        return false;
    }
    // A known name with a module already made returns false without a log line and leaves that
    // module in place; an unknown name is logged above in either case.
    if (state.classInstance) return false;
    auto module = it->second();
    // Thrown before the state is touched, so after a failed factory there is still no module and
    // InitModule can be called again.
    if (!module) throw AdSetupError("the module factory of " + moduleManagerClassName + " made nothing");
    state.classInstance = std::move(module);
    state.className = moduleManagerClassName;
    return true;
}

std::shared_ptr<IAdSetter> ModuleManager::adSetter() { return State().classInstance; }
const std::string& ModuleManager::moduleClassName() { return State().className; }

ModuleManager::EventRef ModuleManager::Find(const std::string& className, const std::string& eventName) {
    Registry& state = State();
    auto cls = state.listeners.find(className);
    if (cls == state.listeners.end()) throw AdSetupError("Class not found: " + className);
    auto ev = cls->second.find(eventName);
    if (ev == cls->second.end()) throw AdSetupError("Event not found: " + className + "." + eventName);
    // The two marker types are turned away here, which leaves Bind only the two real event forms
    // to tell apart.
    if (std::holds_alternative<NotAnEvent>(ev->second)) throw AdSetupError("Not a delegate.");
    if (std::holds_alternative<ReturningEvent>(ev->second)) throw AdSetupError("Delegate has a return type.");
    return ev->second;
}

namespace {
// Subscribes `handler` when the event takes its argument form.
template <class Event, class Handler>
void Bind(ModuleManager::EventRef ref, const std::string& className, const std::string& eventName,
          Handler handler, const char* otherForm) {
    // get_if gives null when the event has the other argument form; the second test catches a null
    // pointer registered as an event.
    auto* event = std::get_if<Event*>(&ref);
    if (!event || !*event)
        throw AdSetupError("Handler does not match the event: " + className + "." + eventName + " takes " +
                           otherForm);
    State().bindings += (*event)->Subscribe(std::move(handler));
}
}  // namespace

void ModuleManager::HookUpDelegate(const std::string& className, const std::string& eventName,
                                   VoidHandler handler) {
    // The last argument is the form the event must have if the match fails: a handler without an
    // argument can only clash with a text event.
    Bind<VoidEvent>(Find(className, eventName), className, eventName, std::move(handler), "a text");
}

void ModuleManager::HookUpDelegate(const std::string& className, const std::string& eventName,
                                   TextHandler handler) {
    Bind<TextEvent>(Find(className, eventName), className, eventName, std::move(handler), "no argument");
}

void ModuleManager::RunMethod(const std::string& moduleManagerClassName, const std::string& methodName,
                              std::span<const std::any> parameters) {
    Registry& state = State();
    auto cls = state.methods.find(moduleManagerClassName);
    // Unlike in HookUpDelegate, a name that is not registered is no error here: the call does
    // nothing, and so does one with an empty method or before a module exists.
    if (cls == state.methods.end()) return;
    auto method = cls->second.find(methodName);
    if (method == cls->second.end() || !method->second) return;
    if (!state.classInstance) return;
    method->second(parameters);
}

}  // namespace QEL::Ads::Internal
