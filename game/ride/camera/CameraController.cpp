/*
 * Drives the race camera's virtual rig from the own bike once per frame. Update retries TryStart
 * until the rig is on, then Follow reads the tuning for the bike's speed, steering and air time
 * and writes it to the rig's stages. Following begins as soon as the target is set, so in a duel
 * the values are already settling while the rig is still off.
 */
#include "game/ride/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/duel/match/GameState.h"
#include "game/duel/match/NetworkClient.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"

engine::Handle<CameraController> CameraController::instance;

namespace {

const bool registered = engine::RegisterStaticReset([] { CameraController::instance.Reset(); });

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// current + (target - current) * t; a target that is not a number leaves the value as it was.
float Ease(float current, float target, float t) {
    // Without this test one bad value would stay in the rig for good, since each result is the
    // next frame's starting point.
    if (!std::isfinite(target) || !std::isfinite(t)) return current;
    return current + (target - current) * t;
}

}  // namespace

void CameraController::Awake() {
    instance = this;
    if (engine::VirtualCamera* rig = camera.Get()) rig->SetEnabled(false);
}

void CameraController::OnDestroy() {
    // Clears the handle only if it still names this camera, so a replacement created earlier stays
    // registered.
    if (instance.Get() == this) instance.Reset();
}

void CameraController::SetTarget(engine::Transform* target) {
    engine::VirtualCamera* rig = camera.Get();
    if (!rig) return;
    rig->SetFollow(target);
    rig->SetLookAt(target);
}

void CameraController::TryStart() {
    PlayerController* bike = PlayerController::Instance.Get();
    engine::VirtualCamera* rig = camera.Get();
    if (!bike || !rig) return;
    // The target is set once, though later frames may come back here while a duel waits for its
    // countdown.
    if (!stagesFetched_) {
        stagesFetched_ = true;
        SetTarget(bike->cameraLookAt.Get());
    }
    // A start that first looks late (a slow load, a pause, a short countdown) still finds
    // the duel under way: any state from the countdown on switches the rig on.
    if (NetworkClient::IsOnlineGame && NetworkClient::gameState < GameState::BeforeStartCountdown) return;
    rig->SetEnabled(true);
    started_ = true;
}

void CameraController::Update() {
    if (!started_) TryStart();
    PlayerController* bike = PlayerController::Instance.Get();
    if (!bike || !stagesFetched_ || !camera) return;
    Follow(*bike, engine::Time::deltaTime());
}

// Counts up while steering right and down while steering left, and runs back to zero on release.
// Steps are whole frames, so a limit or zero can be passed by up to one dt: 0.010 released with a
// 0.016 s frame becomes -0.006. Changing sides passes through zero without a reset, which keeps
// the camera's slide continuous.
void CameraController::UpdateHoldTime(float horizontal, float dt) {
    if (horizontal > 0.0f) {
        if (inputHoldTime < max) inputHoldTime += dt;
    } else if (horizontal < 0.0f) {
        if (inputHoldTime > min) inputHoldTime -= dt;
    } else if (inputHoldTime > 0.0f) {
        inputHoldTime -= dt;
    } else if (inputHoldTime < 0.0f) {
        inputHoldTime += dt;
    }
}

void CameraController::Follow(PlayerController& bike, float dt) {
    PlayerGlobalParametersSO& tuning = *PlayerParameters::GetGlobalConfig();
    engine::VirtualCamera& rig = *camera;
    auto& follow = rig.followStage();

    // Follow offset, its x from the steering hold time.
    max = tuning.GetInputOffsetXMaxTime();
    min = tuning.GetInputOffsetXMinTime();
    const PlayerInput* input = bike.input.Get();
    const float h = input && std::isfinite(input->Horizontal) ? input->Horizontal : 0.0f;
    UpdateHoldTime(h, dt);
    engine::Vector3 target = tuning.GetCameraOffset(bike);
    target.x = tuning.GetInputOffsetX(inputHoldTime);
    // From version 1 on the share per frame is a tuning value; before that it is the frame time,
    // so 0.016 s closes 1.6% of the gap.
    const float t = Clamp01(PlayerGlobalParametersSO::CameraVersion() >= 1 ? tuning.offsetLerpSpeed() : dt);
    follow.followOffset = {Ease(follow.followOffset.x, target.x, t), Ease(follow.followOffset.y, target.y, t),
                           Ease(follow.followOffset.z, target.z, t)};
    offSet = follow.followOffset;

    // Damping, straight from the tuning.
    const float speed = bike.PlayerSpeed;
    engine::Vector3 d = tuning.GetCameraDamping(speed);
    // All three are taken together or not at all, so the rig never mixes old and new damping.
    if (std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z)) {
        damping = d;
        follow.xDamping = d.x;
        follow.yDamping = d.y;
        follow.zDamping = d.z;
    }

    // Shake.
    auto& noise = rig.noiseStage();
    // A share of 1 goes straight to the target; Ease serves here only to reject values that are
    // not finite.
    noise.amplitudeGain = Ease(noise.amplitudeGain, tuning.GetCameraAmplitude(bike), 1.0f);
    noise.frequencyGain = Ease(noise.frequencyGain, tuning.GetCameraFrequency(bike), 1.0f);

    // Field of view and the bike's height on screen ease by frame time.
    rig.SetFieldOfView(Ease(rig.fieldOfView(), tuning.GetFov(speed), Clamp01(dt)));
    auto& aim = rig.aimStage();
    aim.screenY = Ease(aim.screenY, tuning.GetScreenY(bike), Clamp01(dt * tuning.cameraScreenYLerp()));
}
