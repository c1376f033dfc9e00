/*
 * Converts points between world, viewport and screen space for a camera, and drives cameras from
 * virtual shots. World conversions go through view space, the camera's own axes with z as depth,
 * and the pixel rectangle turns viewport fractions into pixels. Virtual cameras and brains list
 * themselves with CameraSystem while enabled. Its OnAfterLateUpdate has each enabled brain pick
 * the live shot, let that shot move itself, then copy its pose and field of view. A shot that is
 * not live is not updated here, so a brain that switches to it makes it snap first.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {

// Scales the viewport fractions by the target's size: x 0.5 and width 0.5 on a 1920 pixel wide
// target give x 960 and width 960. Fractions outside 0 to 1 are not clamped.
Rect Camera::pixelRect() const {
    float w = targetTexture_ ? static_cast<float>(targetTexture_->width()) : static_cast<float>(Screen::width());
    float h = targetTexture_ ? static_cast<float>(targetTexture_->height()) : static_cast<float>(Screen::height());
    return Rect(viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h);
}

float Camera::aspect() const {
    // Zero, which ResetAspect stores, means "derive it"; a negative value is treated the same way.
    if (aspect_ > 0.0f) return aspect_;
    Rect r = pixelRect();
    // An empty rectangle gives 1, which avoids a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// Undoes position and rotation only, so the object's scale does not affect the projection.
// FromView is the exact inverse and must stay so for the round trips to hold.
Vector3 Camera::ToView(Vector3 world) const {
    return Quaternion::Inverse(transform().rotation()) * (world - transform().position());
}

Vector3 Camera::FromView(Vector3 view) const { return transform().position() + transform().rotation() * view; }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = ToView(world);
    float halfHeight, halfWidth;
    if (orthographic_) {
        halfHeight = orthographicSize_;
        halfWidth = halfHeight * aspect();
        return {0.5f + v.x / (2.0f * halfWidth), 0.5f + v.y / (2.0f * halfHeight), v.z};
    }
    // Points behind the camera come out mirrored, as a projection gives them.
    float t = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    // Keeps the divisor away from zero for points level with the camera, but preserves its sign.
    // The returned z is still the true depth.
    float z = std::fabs(v.z) < 1e-6f ? (v.z < 0.0f ? -1e-6f : 1e-6f) : v.z;
    // The visible half height grows with depth: at 90 degrees and depth 10 it is 10, so a point 5
    // units up lands at 0.5 + 5 / 20 = 0.75.
    halfHeight = t * z;
    halfWidth = halfHeight * aspect();
    return {0.5f + v.x / (2.0f * halfWidth), 0.5f + v.y / (2.0f * halfHeight), v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    Rect r = pixelRect();
    // A side of zero length maps to 0 instead of dividing by zero.
    return {r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// Inverts WorldToViewportPoint, with p.z as the depth to place the point at. In perspective a
// depth of 0 puts every viewport point at the camera's position; in orthographic the depth does
// not change the spread.
Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
    float halfHeight = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * p.z;
    float halfWidth = halfHeight * aspect();
    Vector3 view((p.x - 0.5f) * 2.0f * halfWidth, (p.y - 0.5f) * 2.0f * halfHeight, p.z);
    return FromView(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, near_));
    if (orthographic_) return Ray(nearPoint, transform().forward());
    // Perspective rays fan out from the camera's position, so the near distance must not be 0 or
    // the direction would have no length. Orthographic rays all run parallel to the view.
    return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // The depth passed here is unused, since ViewportPointToRay takes its own from the near plane.
    Vector3 v = ScreenToViewportPoint(Vector3(screen.x, screen.y, 0.0f));
    return ViewportPointToRay(Vector2(v.x, v.y));
}

Camera* Camera::main() {
    if (!Engine::TryCurrent()) return nullptr;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// --- virtual cameras ---

namespace {

// Moves a share of `initial` that leaves 1% of it after `dampTime` seconds.
float Damp(float initial, float dampTime, float dt) {
    // Tested before dt, so an undamped axis or a negligible remainder arrives at once even in a
    // frame of zero length.
    if (dampTime < 1e-4f || std::fabs(initial) < 1e-4f) return initial;
    if (dt < 1e-6f) return 0.0f;
    constexpr float kLogResidual = 4.60517019f;  // -ln(0.01)
    // The decay is exponential, so splitting a second into more frames ends at the same place.
    // With initial 10, dampTime 1 and dt 0.5 the exponent is -2.3, and 9 of the 10 units are
    // covered.
    return initial * (1.0f - std::exp(-kLogResidual / dampTime * dt));
}

// Gives the axes in which the follow offset and damping are measured.
Quaternion Binding(const VirtualCamera::FollowStage& s, const Transform& target) {
    switch (s.bindingMode) {
        case VirtualCamera::BindingMode::WorldSpace: return Quaternion::identity();
        case VirtualCamera::BindingMode::LockToTarget: return target.rotation();
        case VirtualCamera::BindingMode::LockToTargetWithWorldUp:
        default: {
            Vector3 forward = target.forward();
            forward.y = 0.0f;
            // A target facing straight up or down has no heading left once y is dropped, so world
            // axes are used.
            if (forward.sqrMagnitude() < 1e-8f) return Quaternion::identity();
            return Quaternion::LookRotation(forward, Vector3::up());
        }
    }
}

}  // namespace

void VirtualCamera::OnEnable() {
    auto& sys = Engine::Current().GetSystem<CameraSystem>();
    // The counter rises with each enable, so a later one has a larger stamp and wins ties in Live.
    liveSince_ = ++sys.enableCounter_;
    snap_ = true;
    sys.Add(*this);
}

void VirtualCamera::OnDisable() {
    // Both lookups may come back null, for example if the engine is already gone, and then there
    // is no list to leave.
    if (auto* e = Engine::TryCurrent())
        if (auto* s = e->FindSystem<CameraSystem>()) s->Remove(*this);
}

// Position is settled before aim, because the look direction starts from the new position. Only
// the position is damped; the rotation is set in full each time.
void VirtualCamera::UpdateShot(float dt, float aspect) {
    Transform& self = transform();
    if (Transform* target = follow_.Get()) {
        Quaternion frame = Binding(followStage_, *target);
        Vector3 desired = target->position() + frame * followStage_.followOffset;
        if (snap_) {
            self.SetPosition(desired);
        } else {
            // The remaining distance is turned into the binding frame so that each damping value
            // acts on one of its axes, then the damped step is turned back into world space.
            Vector3 delta = Quaternion::Inverse(frame) * (desired - self.position());
            Vector3 moved(Damp(delta.x, followStage_.xDamping, dt), Damp(delta.y, followStage_.yDamping, dt),
                          Damp(delta.z, followStage_.zDamping, dt));
            self.SetPosition(self.position() + frame * moved);
        }
    }
    if (Transform* target = lookAt_.Get()) {
        Vector3 toTarget = target->position() - self.position();
        // With the target almost at the camera there is no direction to look in, so the old
        // rotation stays.
        if (toTarget.sqrMagnitude() > 1e-8f) {
            Quaternion look = Quaternion::LookRotation(toTarget, Vector3::up());
            // Turn away from the target so that it lands on the aimed screen point.
            float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
            // Converts an offset on the screen to an angle through the half-angle tangent. For
            // screenY 0.25 and a 60 degree field of view it is atan(0.25 * 2 * 0.577), about 16.1
            // degrees. Yaw also multiplies by the aspect, as the field of view is vertical.
            float pitch = std::atan((0.5f - aim_.screenY) * 2.0f * tanHalf) * Mathf::Rad2Deg;
            float yaw = -std::atan((aim_.screenX - 0.5f) * 2.0f * tanHalf * aspect) * Mathf::Rad2Deg;
            self.SetRotation(look * Quaternion::Euler(pitch, yaw, 0.0f));
        }
    }
    snap_ = false;
}

Camera* CameraBrain::outputCamera() const { return gameObject().GetComponent<Camera>(); }

void CameraBrain::OnEnable() { Engine::Current().GetSystem<CameraSystem>().Add(*this); }
void CameraBrain::OnDisable() {
    if (auto* e = Engine::TryCurrent())
        if (auto* s = e->FindSystem<CameraSystem>()) s->Remove(*this);
}

void CameraBrain::UpdateBrain(float dt) {
    VirtualCamera* live = Engine::Current().GetSystem<CameraSystem>().Live();
    // Must precede UpdateShot, which reads and clears the snap flag; otherwise the new shot would
    // damp in from wherever it was last left.
    if (live != active_.Get() && live) live->PreviousStateIsInvalid();
    active_ = live;
    // With no live shot the brain's object and camera keep their last pose and field of view.
    if (!live) return;
    Camera* cam = outputCamera();
    live->UpdateShot(dt, cam ? cam->aspect() : 1.0f);
    transform().SetPositionAndRotation(live->transform().position(), live->transform().rotation());
    if (cam) cam->SetFieldOfView(live->fieldOfView());
}

void CameraSystem::Add(CameraBrain& b) {
    Handle<CameraBrain> h(&b);
    if (std::find(brains_.begin(), brains_.end(), h) == brains_.end()) brains_.push_back(h);
}
void CameraSystem::Remove(CameraBrain& b) {
    std::erase_if(brains_, [&](const Handle<CameraBrain>& h) { return h.Raw() == &b; });
}
void CameraSystem::Add(VirtualCamera& v) {
    Handle<VirtualCamera> h(&v);
    if (std::find(cameras_.begin(), cameras_.end(), h) == cameras_.end()) cameras_.push_back(h);
}
void CameraSystem::Remove(VirtualCamera& v) {
    std::erase_if(cameras_, [&](const Handle<VirtualCamera>& h) { return h.Raw() == &v; });
}

// Compares priority first, then the enable stamp. Among priority 10 stamp 1, priority 10 stamp 4
// and priority 5 stamp 6, the second is chosen. Null when none is enabled.
VirtualCamera* CameraSystem::Live() const {
    VirtualCamera* best = nullptr;
    for (const auto& h : cameras_) {
        VirtualCamera* v = h.Get();
        if (!v || !v->isActiveAndEnabled()) continue;
        if (!best || v->priority() > best->priority() ||
            (v->priority() == best->priority() && v->liveSince() > best->liveSince()))
            best = v;
    }
    return best;
}

void CameraSystem::OnAfterLateUpdate() {
    std::erase_if(brains_, [](const Handle<CameraBrain>& h) { return !h; });
    std::erase_if(cameras_, [](const Handle<VirtualCamera>& h) { return !h; });
    float dt = engine_.time().deltaTime;
    // Walks a copy, since an Add or Remove during an update would invalidate iterators into the
    // member list.
    auto brains = brains_;
    for (auto& h : brains)
        if (CameraBrain* b = h.Get(); b && b->isActiveAndEnabled()) b->UpdateBrain(dt);
}

}  // namespace engine
