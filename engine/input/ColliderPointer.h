#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ListenerList.h"

namespace engine {

class Collider;
class GameObject;

// Behaviours on an object with a collider take the pointer through these: pressed over
// the collider, released (wherever), and released over the same collider it was pressed
// on (a tap). The pointer reaches a collider along a ray from the main camera, and only
// where no UI graphic that the pointer can hit lies on top.
class IColliderPointerHandler {
public:
    virtual ~IColliderPointerHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

// Delivers the pointer to colliders, right after the UI has had it.
class ColliderPointerSystem final : public EngineSystem {
public:
    explicit ColliderPointerSystem(Engine& engine) : EngineSystem(engine) {}
    int order() const override { return -890; }
    void OnFrameStart() override;

private:
    Handle<Collider> pressed_;
};

// Makes the current engine deliver the pointer to colliders. A handler behaviour calls it
// when it is enabled; the delivery costs nothing until then.
void ListenForColliderPointer();

// The collider that the pointer at `screenPoint` would press: the first one a ray from the
// main camera meets, unless a UI graphic lies on top. Null when there is none.
Collider* ColliderUnderPointer(Vector2 screenPoint);

// Whether `object` has a collider and an active, enabled handler of the pointer.
bool TakesColliderPointer(const GameObject& object);

// Presses and releases the pointer over `object`'s collider as a player would, aiming at
// the collider's centre: the handlers get down, up and the tap. Says why when the player
// could not have (no main camera, behind it or off the screen, covered by the UI or by
// another collider). `path` names the object in the reason.
UiResult PressCollider(GameObject& object, std::string_view path);

}  // namespace engine
