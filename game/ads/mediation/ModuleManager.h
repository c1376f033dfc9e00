#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Event.h"
#include "game/ads/mediation/IAdSetter.h"

namespace QEL::Ads::Internal {

// The ad library's loader: it makes a mediation module by the full name of its class and
// binds handlers to a listener class's static events by their names, so the core never
// names a module. Names are looked up in registries that one registration function fills
// at start (RegisterAdModules; tests register fakes); a name nobody registered names no
// class. The registries and the module live until the engine stops. Main thread only.
class ModuleManager {
public:
    using Factory = std::function<std::shared_ptr<IAdSetter>()>;
    using VoidEvent = engine::SyncEvent<>;
    using TextEvent = engine::SyncEvent<const std::string&>;
    // A registered member that is no event, and an event whose handlers return a value: both
    // exist only so that a wrong binding fails as it would against such a class.
    struct NotAnEvent {};
    struct ReturningEvent {};
    using EventRef = std::variant<VoidEvent*, TextEvent*, NotAnEvent, ReturningEvent>;
    using Method = std::function<void(std::span<const std::any> parameters)>;
    using VoidHandler = std::function<void()>;
    using TextHandler = std::function<void(const std::string&)>;

    ModuleManager() = delete;

    // ---- registration. A name registered already keeps its first entry, so a test's fake
    // stays when the game's registration runs after it. An empty factory marks a class the
    // build lacks: it cannot be loaded (a test leaves a network out so).
    static void RegisterModule(const std::string& className, Factory factory);
    static void RegisterListenerEvent(const std::string& className, const std::string& eventName,
                                      EventRef event);
    static void RegisterMethod(const std::string& className, const std::string& methodName, Method method);
    static bool IsModuleRegistered(std::string_view className);

    // ---- loading
    // Makes the named module; false when no class has that name or a module exists already.
    static bool InitModule(const std::string& moduleManagerClassName);
    static std::shared_ptr<IAdSetter> adSetter();
    static std::shared_ptr<IAdSetter> GetModuleIAdSetter() { return adSetter(); }
    // The name the module was made by, empty before.
    static const std::string& moduleClassName();

    // Subscribes `handler` to the named static event, for the rest of the run. A class or
    // event that is not found, a member that is no event ("Not a delegate."), an event that
    // returns a value ("Delegate has a return type.") or of the other argument form is a
    // set-up error (AdSetupError), found before anything is subscribed.
    static void HookUpDelegate(const std::string& className, const std::string& eventName,
                               VoidHandler handler);
    static void HookUpDelegate(const std::string& className, const std::string& eventName,
                               TextHandler handler);

    // Invokes the named method of the module's class when it is registered and a module exists.
    static void RunMethod(const std::string& moduleManagerClassName, const std::string& methodName,
                          std::span<const std::any> parameters);

private:
    static EventRef Find(const std::string& className, const std::string& eventName);
};

// Registers every mediation module and listener this build contains. The game calls it once
// at start, before the ad manager's Init.
void RegisterAdModules();

}  // namespace QEL::Ads::Internal
