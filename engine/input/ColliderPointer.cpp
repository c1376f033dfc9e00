/*
 * Turns pointer presses into calls on the handler components beside a collider. Each frame, a
 * press is resolved to a collider by a UI check followed by a camera ray, and that collider is
 * remembered until the release. The release goes to the remembered collider, and a tap follows
 * only if the pointer is still over it. PressCollider delivers the same three calls from code,
 * without input, after checking that the collider can be reached on screen. Handles are used
 * throughout because a handler may destroy objects between calls.
 */
#include "engine/input/ColliderPointer.h"

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

enum class PointerCall { Down, Up, Tap };

void Deliver(const Collider& collider, PointerCall call) {
    // Handlers may change the object; the list is taken first, and each is checked again.
    std::vector<Handle<Component>> handlers;
    // The collider is not read after this loop, so a handler may destroy it.
    for (const auto& c : collider.gameObject().components())
        if (dynamic_cast<IColliderPointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<IColliderPointerHandler*>(c);
        switch (call) {
            case PointerCall::Down:
                handler->OnMouseDown();
                break;
            case PointerCall::Up:
                handler->OnMouseUp();
                break;
            case PointerCall::Tap:
                handler->OnMouseUpAsButton();
                break;
        }
    }
}

Graphic* UiOnTop(Vector2 screenPoint) {
    // Without the UI's system there is no canvas, and nothing can lie on top.
    auto* ui = Engine::Current().FindSystem<UiSystem>();
    return ui ? ui->Raycast(screenPoint) : nullptr;
}

bool RayHit(const Camera& camera, Vector2 screenPoint, RaycastHit& hit) {
    const Ray ray = camera.ScreenPointToRay(screenPoint);
    // A collider is hit only within the far clip distance, and only on a layer that both the
    // camera draws and default raycasts include.
    return Physics::Raycast(ray, hit, camera.farClipPlane(),
                            camera.cullingMask() & Physics::DefaultRaycastLayers);
}

// Where a player would aim at the collider: its shape's centre, else its object's pivot.
Vector3 AimPoint(const Collider& collider) {
    // Shape centres are in local space, so they go through the transform; a collider of another
    // type uses the pivot.
    const Transform& t = collider.transform();
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) return t.TransformPoint(box->center());
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return t.TransformPoint(sphere->center());
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
        return t.TransformPoint(capsule->center());
    return t.position();
}

}  // namespace

void ListenForColliderPointer() {
    // The result is dropped because the call is made for its effect on the engine; without a
    // current engine nothing happens.
    if (Engine* e = Engine::TryCurrent()) (void)e->GetSystem<ColliderPointerSystem>();
}

// UI at the point blocks the ray, so a collider beneath a graphic gives null, as does having no
// main camera.
Collider* ColliderUnderPointer(Vector2 screenPoint) {
    Camera* camera = Camera::main();
    if (!camera || UiOnTop(screenPoint)) return nullptr;
    RaycastHit hit;
    return RayHit(*camera, screenPoint, hit) ? hit.collider : nullptr;
}

// Needs a collider and at least one live, enabled handler on the same object; the collider's own
// enabled state is not tested.
bool TakesColliderPointer(const GameObject& object) {
    if (!object.GetComponent<Collider>()) return false;
    for (const auto& c : object.components())
        if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<IColliderPointerHandler*>(c.get()))
            return true;
    return false;
}

// Down is handled before up, so a press and release within one frame still deliver all their
// calls.
void ColliderPointerSystem::OnFrameStart() {
    auto* input = engine_.FindSystem<InputSystem>();
    if (!input) return;
    if (input->pointerDown()) {
        // Uses the position where the press began. A press on nothing stores null, so its release
        // calls no one.
        pressed_ = ColliderUnderPointer(input->pointerPressPosition());
        if (Collider* c = pressed_.Get()) Deliver(*c, PointerCall::Down);
    }
    if (input->pointerUp()) {
        Handle<Collider> pressed = pressed_;
        // Cleared before delivery, so no old press remains once the handlers run.
        pressed_.Reset();
        if (Collider* c = pressed.Get()) {
            // Up is sent even when the pointer has left the collider.
            Deliver(*c, PointerCall::Up);
            // The up handler may have destroyed the collider. Without the first test, a dead
            // handle and empty space under the pointer would compare equal as null.
            if (pressed.Get() && ColliderUnderPointer(input->pointerPosition()) == pressed.Get())
                Deliver(*pressed.Get(), PointerCall::Tap);
        }
    }
}

// Runs the checks from cheapest to most specific and reports the first failure with the path; no
// handler is called unless all pass.
UiResult PressCollider(GameObject& object, std::string_view path) {
    Collider* collider = object.GetComponent<Collider>();
    if (!collider || !collider->isActiveAndEnabled())
        return UiResult::FailAt(path, " has no enabled collider");
    Camera* camera = Camera::main();
    if (!camera) return UiResult::FailAt(path, " cannot be reached: there is no main camera");
    const Vector3 screen = camera->WorldToScreenPoint(AimPoint(*collider));
    const Vector2 point{screen.x, screen.y};
    // Written as a negated comparison so that a NaN depth is refused too; the screen bounds below
    // work the same way.
    if (!(screen.z > 0.0f)) return UiResult::FailAt(path, " is behind the main camera");
    if (!(point.x >= 0.0f && point.y >= 0.0f && point.x <= static_cast<float>(Screen::width()) &&
          point.y <= static_cast<float>(Screen::height())))
        return UiResult::FailAt(path, " is off the screen");
    if (Graphic* top = UiOnTop(point))
        return UiResult::FailAt(path, " is covered by the UI at '" + top->transform().GetPath() + "'");
    RaycastHit hit;
    if (!RayHit(*camera, point, hit))
        return UiResult::FailAt(path, " is not met by a ray from the main camera");
    // Another collider in the way would receive a real press, so that counts as a failure and is
    // named.
    if (hit.collider != collider)
        return UiResult::FailAt(path, " is covered by '" + hit.collider->transform().GetPath() + "'");
    // A handler of the press may remove the collider.
    Handle<Collider> pressed(collider);
    for (PointerCall call : {PointerCall::Down, PointerCall::Up, PointerCall::Tap})
        if (Collider* c = pressed.Get()) Deliver(*c, call);
    return UiResult::Ok();
}

}  // namespace engine
