#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"

namespace engine {

// A view of the scene: where it looks from (its object's pose), a perspective (vertical
// field of view) or orthographic projection, and the screen or texture it draws into.
// Screen points are pixels from the bottom left, with z the depth along the view.
class Camera : public Behaviour {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture_ = std::move(t); }
    // The part of the target drawn into, as fractions (the whole target by default).
    Rect rect() const { return viewport_; }
    void SetRect(Rect r) { viewport_ = r; }
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    // Width over height of the pixel rectangle, unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // A ray from the camera through a screen point, starting on the near plane.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

private:
    Vector3 ToView(Vector3 world) const;
    Vector3 FromView(Vector3 view) const;
    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    ClearFlags clearFlags_ = ClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    float aspect_ = 0.0f;
};

// A camera shot: whom to follow and look at, and how, for a camera brain to carry out.
// Stages as a camera rig has them: follow (an offset from the target, damped per axis),
// aim (where on the screen the look-at target sits) and noise (shake gains, recorded; the
// headless camera does not shake).
class VirtualCamera : public Behaviour {
public:
    enum class BindingMode { WorldSpace, LockToTargetWithWorldUp, LockToTarget };
    struct FollowStage {
        Vector3 followOffset{0.0f, 0.0f, -10.0f};
        float xDamping = 1.0f;
        float yDamping = 1.0f;
        float zDamping = 1.0f;
        BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    };
    struct AimStage {
        // Fractions of the screen from the left and from the top; 0.5 is the centre.
        float screenX = 0.5f;
        float screenY = 0.5f;
    };
    struct NoiseStage {
        float amplitudeGain = 1.0f;
        float frequencyGain = 1.0f;
    };

    int priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p; }
    Transform* follow() const { return follow_.Get(); }
    void SetFollow(Transform* t) { follow_ = t; }
    Transform* lookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* t) { lookAt_ = t; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

    FollowStage& followStage() { return followStage_; }
    AimStage& aimStage() { return aim_; }
    NoiseStage& noiseStage() { return noise_; }
    const FollowStage& followStage() const { return followStage_; }
    const AimStage& aimStage() const { return aim_; }
    const NoiseStage& noiseStage() const { return noise_; }

    // The next update snaps to the shot instead of damping towards it.
    void PreviousStateIsInvalid() { snap_ = true; }

    void OnEnable() override;
    void OnDisable() override;

    // Brain use: moves this object to the shot for the frame.
    void UpdateShot(float dt, float aspect);
    std::uint64_t liveSince() const { return liveSince_; }

private:
    int priority_ = 10;
    Handle<Transform> follow_;
    Handle<Transform> lookAt_;
    float fieldOfView_ = 60.0f;
    FollowStage followStage_;
    AimStage aim_;
    NoiseStage noise_;
    bool snap_ = true;
    std::uint64_t liveSince_ = 0;
};

// Sits on a camera and gives it the pose and lens of the live virtual camera: the
// enabled one of highest priority, the one enabled last among equals.
class CameraBrain : public Behaviour {
public:
    VirtualCamera* activeVirtualCamera() const { return active_.Get(); }
    Camera* outputCamera() const;

    void OnEnable() override;
    void OnDisable() override;
    // Engine use.
    void UpdateBrain(float dt);

private:
    Handle<VirtualCamera> active_;
};

class CameraSystem final : public EngineSystem {
public:
    explicit CameraSystem(Engine& engine) : EngineSystem(engine) {}
    int order() const override { return 200; }
    void OnAfterLateUpdate() override;

    void Add(CameraBrain& b);
    void Remove(CameraBrain& b);
    void Add(VirtualCamera& v);
    void Remove(VirtualCamera& v);
    VirtualCamera* Live() const;

private:
    std::vector<Handle<CameraBrain>> brains_;
    std::vector<Handle<VirtualCamera>> cameras_;
    std::uint64_t enableCounter_ = 0;
    friend class VirtualCamera;
};

}  // namespace engine
