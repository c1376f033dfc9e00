/*
 * Decides in each physics step whether the rider pedals, then moves crank, sway marker and body to
 * match. FixedUpdate first updates the pause after a jump, then combines it with input, ground
 * contact and the top-speed stop. The pedalling branch derives the sway from the crank's rotation;
 * the other drives the crank to rest and the body back to the middle. Nothing runs until Start has
 * found every required reference.
 */
#include "game/ride/rider/PlayerStateController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/TemplateCheck.h"
#include "game/ride/bike/bicycle_code.h"

using engine::Vector3;

namespace {

// The sway marker's x from the crank: |quaternion x| / 25 - 0.028 (about -0.028..0.012).
constexpr float kMarkerScale = 25.0f;
constexpr float kMarkerOffset = 0.028f;
// The sway curve's input is |marker x| / 0.02, used while |marker x| stays under 0.1.
constexpr float kSwayRange = 0.1f;
constexpr float kSwayUnit = 0.02f;

}  // namespace

void PlayerStateController::Start() {
    ride::TemplateCheck check(*this, "PlayerStateController");
    check.Require(player, "player");
    check.Require(pedalLeft, "pedalLeft");
    check.Require(pedalRight, "pedalRight");
    check.Require(pedalsParent, "pedalsParent");
    check.Require(riderTransform, "riderTransform");
    check.Require(centerOfMass, "centerOfMass");
    // The input hangs off the player, so it can be checked only when the player is there; a
    // missing player already fails its own check.
    if (PlayerController* hub = player.Get()) check.Require(hub->input, "player.input");
    ready_ = check.ok();
}

float PlayerStateController::CrankAngle() const { return pedalsParent->localEulerAngles().x; }

void PlayerStateController::TurnCranks(float speed) {
    const float p = PlayerParameters::GetGlobalConfig()->GetPedalsSpeed(speed, *player);
    // A rotation that is not finite would stay in the transforms and spoil every later step, so
    // this step turns nothing.
    if (!std::isfinite(p)) return;
    pedalsParent->Rotate(p, 0.0f, 0.0f);
    pedalRight->Rotate(p, 0.0f, 0.0f);
    pedalLeft->Rotate(-p, 0.0f, 0.0f);
}

// A crank past its rest angle keeps turning forward, past 360, until it reaches the rest
// angle again from below.
void PlayerStateController::CrankToRest(float speed) {
    if (rotatedToMid) return;
    const float r = destinationPedalsRot;
    const float a = CrankAngle();
    if (a < r) {
        TurnCranks(speed);
        const float now = CrankAngle();
        // With rest at 45, a crank at 40 turned by 10 reads 50 and counts as arrived. The upper
        // bound of 180 keeps a reading from the far half of the turn from passing as arrival.
        if (r <= now && now < 180.0f) rotatedToMid = true;
    } else if (r < a) {
        TurnCranks(speed);
    }
}

void PlayerStateController::MoveRider(float targetX, float dt) {
    // Clamped so that a long step lands on the target instead of overshooting it. Only x moves, as
    // y and z are passed back unchanged.
    const float factor = engine::Mathf::Clamp01(dt * PlayerParameters::GetGlobalConfig()->pedalsRotLerpSpeed);
    Vector3 now = riderTransform->localPosition();
    riderTransform->SetLocalPosition(Vector3::Lerp(now, {targetX, now.y, now.z}, factor));
}

void PlayerStateController::FixedUpdate() {
    if (!ready_) return;
    PlayerController& hub = *player;
    const PlayerInput& in = *hub.input;
    const PlayerGlobalParametersSO& global = *PlayerParameters::GetGlobalConfig();
    const float dt = engine::Time::fixedDeltaTime();
    const float speed = hub.PlayerSpeed;
    const float vertical = in.Vertical;
    const float horizontal = in.Horizontal;
    // Nothing that is not a number may reach the cranks or the rider: the step is skipped.
    // The physics reports bad input once per bike; a bad speed is told here.
    if (!std::isfinite(vertical) || !std::isfinite(horizontal)) return;
    if (!std::isfinite(speed)) {
        if (!warned_) {
            warned_ = true;
            engine::Debug::LogWarning("[PlayerStateController] '" + gameObject().name() +
                                      "': the bike's speed is not a number; pedalling skips the step");
        }
        return;
    }
    const bool onGround = hub.isOnGround();

    // Only ground time is added, and another hop during the pause does not restart the counter.
    // With 0.02 s steps and a pause of 0.5 s, about 25 ground steps are needed, in one stretch or
    // several.
    if (stopAfterJump) {
        if (onGround) {
            stopAfterJumpCounter += dt;
            if (stopAfterJumpCounter >= global.GetPedalingPauseAfterFall()) stopAfterJump = false;
        }
    } else if (!onGround) {
        stopAfterJumpCounter = 0.0f;
        stopAfterJump = true;
    }

    // Any steering at all brings in the speed-dependent CanUsePedals test; riding straight skips
    // it.
    const bool pedals = vertical > 0.0f && (horizontal == 0.0f || global.CanUsePedals(speed, hub)) &&
                        onGround && !maxSpeedStop && !stopAfterJump;
    bicycle_code* bike = hub.bicycleCode.Get();
    if (pedals) {
        Vector3 marker = centerOfMass->localPosition();
        // Taken before the crank turns below, so the marker shows the angle left by the previous
        // step.
        marker.x = std::fabs(pedalsParent->localRotation().x) / kMarkerScale - kMarkerOffset;
        centerOfMass->SetLocalPosition(marker);
        // Braking sends the crank to rest but stays in this branch, so the body still follows the
        // marker.
        if (in.rearBrakeOn) {
            pedaling = false;
            CrankToRest(speed);
        } else {
            pedaling = true;
            TurnCranks(speed);
            // Clears the arrival mark, otherwise CrankToRest would return at once the next time
            // pedalling stops.
            rotatedToMid = false;
        }
        const float m = centerOfMass->localPosition().x;
        float sway = 0.0f, targetX = 0.0f;
        // A marker at 0.01 reads the curve at 0.5 and negates the result; one at -0.02 reads it at
        // 1 and keeps the sign. A NaN marker fails the test and leaves both values at zero.
        if (std::fabs(m) < kSwayRange) {
            sway = global.GetPlayerRotWhilePedaling(std::fabs(m) / kSwayUnit) * (m >= 0.0f ? -1.0f : 1.0f);
            targetX = global.GetPlayerPosChange(speed, hub) * (m * 200.0f >= 0.0f ? -1.0f : 1.0f);
        }
        if (bike) bike->pedalsBodyRotation = std::isfinite(sway) ? sway : 0.0f;
        if (std::isfinite(targetX)) MoveRider(targetX, dt);
        // Takes effect from the next step, where the flag forces the other branch; only there can
        // it be cleared. The separate stop and resume tests can keep pedalling from flickering
        // around one speed.
        if (global.CanStopPedaling(speed, hub)) maxSpeedStop = true;
    } else {
        pedaling = false;
        CrankToRest(speed);
        if (maxSpeedStop && global.CanResumePedaling(speed, hub)) maxSpeedStop = false;
        if (bike) bike->pedalsBodyRotation = 0.0f;
        // The body eases back to x = 0 over several steps, while the physics' sway angle above
        // drops to zero at once.
        MoveRider(0.0f, dt);
    }
}
