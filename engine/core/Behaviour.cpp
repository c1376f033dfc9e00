/*
 * Connects a component's lifecycle to the engine that runs it. Enabling queues the component for
 * Start and then calls its OnEnable hook, while coroutines and delayed calls are handed to the
 * current engine's RoutineScheduler with this behaviour as their owner. That ownership is what
 * lets the stop, query and cancel calls pick out its own entries.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake, or once the component is no longer alive, only the flag changes and no hook
    // runs from here.
    if (awakened_ && alive()) RefreshEnabledState();
}

void Behaviour::OnComponentEnabled() {
    // Switching off and on again before Start has run must not queue it twice, and a component
    // that has started is not queued again.
    if (!startCalled_ && !startQueued_) {
        startQueued_ = true;
        Engine::Current().QueueStart(*this);
    }
    OnEnable();
}

void Behaviour::OnComponentDestroyed() { OnDestroy(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // The component's own enabled flag is not checked, so a disabled behaviour on an active object
    // can still start a routine.
    if (!alive() || !gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + gameObject().name() +
                        "' is inactive");
        return {};
    }
    auto state = Engine::Current().routineScheduler().Start(*this, std::move(routine));
    return RoutineHandle(state);
}

void Behaviour::StopCoroutine(RoutineHandle& handle) { handle.Stop(); }

void Behaviour::StopAllCoroutines() { Engine::Current().routineScheduler().StopAllOf(*this); }

void Behaviour::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
    if (!alive()) return;
    // The empty repeat rate marks a single call; InvokeRepeating passes a rate in its place.
    Engine::Current().routineScheduler().AddInvoke(*this, std::move(name), delaySeconds, std::nullopt,
                                                   std::move(call));
}

void Behaviour::InvokeRepeating(std::string name, float delaySeconds, float repeatRate, std::function<void()> call) {
    if (!alive()) return;
    Engine::Current().routineScheduler().AddInvoke(*this, std::move(name), delaySeconds, repeatRate,
                                                   std::move(call));
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return Engine::Current().routineScheduler().IsInvoking(*this, name);
}
bool Behaviour::IsInvoking() const { return Engine::Current().routineScheduler().IsInvoking(*this, std::nullopt); }
void Behaviour::CancelInvoke(std::string_view name) { Engine::Current().routineScheduler().CancelInvoke(*this, name); }
void Behaviour::CancelInvoke() { Engine::Current().routineScheduler().CancelInvoke(*this, std::nullopt); }

}  // namespace engine
