#pragma once

#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a scene object. Every component belongs to exactly one
// object for its whole life.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;

    // True while the component takes part in the frame: its object is active in the
    // hierarchy and (for behaviours) it is enabled.
    bool isActiveAndEnabled() const { return enabledNow_; }

protected:
    Component() = default;

    // Engine-level lifecycle, for components written in the engine. Behaviour maps these
    // onto Awake / OnEnable / OnDisable / OnDestroy.
    virtual void OnComponentAwake() {}
    virtual void OnComponentEnabled() {}
    virtual void OnComponentDisabled() {}
    virtual void OnComponentDestroyed() {}
    // Whether the component itself is switched on (behaviours can be disabled).
    virtual bool IsEnabledSelf() const { return true; }

    // Re-evaluates the active-and-enabled state and runs the matching hooks.
    void RefreshEnabledState();

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool awakened_ = false;
    bool enabledNow_ = false;
};

}  // namespace engine
