#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Collider;
struct Collision;
class Routine;
class RoutineHandle;
namespace detail {
struct RoutineState;
}

// A component with the engine's lifecycle hooks. Override what you need.
//
// Awake runs once, when the component is created on an active object or when its
// object is first activated. OnEnable / OnDisable follow the active-and-enabled state.
// Start runs before the component's first Update. Routines stop when the object is
// deactivated or destroyed, not when the component is merely disabled.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);

    // Timed routines (C++20 coroutines). Refused, with a logged error, on an inactive object.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls by name, in scaled time. Several calls of one name may be pending.
    void Invoke(std::string name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(std::string name, float delaySeconds, float repeatRate, std::function<void()> call);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;
    void CancelInvoke(std::string_view name);
    void CancelInvoke();

    // Hooks the engine calls. Public so that tests and the engine's own systems can
    // deliver them; game code does not call them directly.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    // The immediate-mode pass (engine::GUI), once a frame after the LateUpdates.
    virtual void OnGUI() {}

    bool startCalled() const { return startCalled_; }

protected:
    Behaviour() = default;

    void OnComponentAwake() override { Awake(); }
    void OnComponentEnabled() override;
    void OnComponentDisabled() override { OnDisable(); }
    void OnComponentDestroyed() override;
    bool IsEnabledSelf() const override { return enabled_; }

private:
    friend class Engine;
    friend class Lifecycle;
    friend class RoutineScheduler;
    bool enabled_ = true;
    bool startCalled_ = false;
    bool startQueued_ = false;
    std::size_t updateSlot_ = static_cast<std::size_t>(-1);
    std::vector<std::weak_ptr<detail::RoutineState>> routines_;
};

}  // namespace engine
