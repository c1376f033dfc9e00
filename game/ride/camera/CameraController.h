#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
class VirtualCamera;
}  // namespace engine

class PlayerController;

// The race camera: follows the own bike with the rig's virtual camera and, every frame,
// eases the rig towards the ride tuning's camera values for the bike's speed, steering and
// air time (follow offset, damping, shake, field of view, the bike's height on screen). The
// remote camera version chooses how the follow offset eases and which tuning entries apply.
//
// The rig is off from creation until the own bike exists and, in a duel, until the duel has
// reached its pre-start countdown; from then on it follows for the rest of the scene.
class CameraController : public engine::Behaviour {
public:
    // The race camera, set at creation.
    static engine::Handle<CameraController> instance;

    // The rendering camera (the HUD projects world points with it).
    engine::Handle<engine::Camera> cam;
    // The rig's virtual camera.
    engine::Handle<engine::VirtualCamera> camera;

    // The last values applied.
    engine::Vector3 damping;
    engine::Vector3 offSet;
    // Signed steering hold time, seconds: it slides the camera sideways along the tuning's
    // steering-offset curve.
    float inputHoldTime = 0.0f;
    // The last and the first key time of that curve, read every frame.
    float max = 0.0f;
    float min = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The rig follows and looks at `target`.
    void SetTarget(engine::Transform* target);

    // The start has run its course: the rig is pointed at the bike and switched on.
    bool started() const { return started_; }

private:
    // The start, tried once a frame until it has run: wait for the own bike, fetch the
    // stages and point the rig at the bike, then switch it on (in a duel once the pre-start
    // countdown has begun or any later state is seen).
    void TryStart();
    void Follow(PlayerController& bike, float dt);
    void UpdateHoldTime(float horizontal, float dt);

    bool stagesFetched_ = false;
    bool started_ = false;
};
