/*
 * Turns a bike's speed, input and ground contact into animator values, inverse-kinematics goals
 * and a jump cycle, and swaps the rider for a ragdoll on a fall. Update smooths the inputs first
 * and then advances the jump, whose state is two flags and three timers. StartJump opens the cycle
 * from outside and JumpStatus closes it at the landing, while the static events announce take-off
 * and landing. The pushes of a simulated jump run beside this in a coroutine. CreateRagDoll stands
 * apart from the cycle and takes effect once per rider.
 */
#include "game/ride/rider/biker_logic_mecanim.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/TemplateCheck.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/rider/PlayerStateController.h"
#include "game/ride/rider/RagdollObjects.h"

using engine::AvatarIKGoal;
using engine::Vector3;

// Both events are static and so shared by every rider. OnJumpTriggered names no bike, while
// OnPlayerLanded passes the hub so that a listener can pick out its own.
engine::Event<> biker_logic_mecanim::OnJumpTriggered;
engine::Event<PlayerController&, Vector3, float> biker_logic_mecanim::OnPlayerLanded;

namespace {

// Static events outlive any one rider, so the reset drops the listeners left in them. The constant
// is there to make the registration run during static initialisation.
const bool registered = engine::RegisterStaticReset([] {
    biker_logic_mecanim::OnJumpTriggered.Clear();
    biker_logic_mecanim::OnPlayerLanded.Clear();
});

// The centre of mass a crashed bike falls about.
constexpr Vector3 kCrashedCenterOfMass{0.0f, -0.2f, 0.0f};
// "bodyAnimSpeed" follows the speed only while riding straight at full pedal.
constexpr float kStraightSteer = 0.1f;
constexpr float kFullPedal = 0.85f;
// The right foot leaves its pedal below this speed, km/h.
constexpr float kFootOnPedalSpeed = 0.1f;

// The smoothed inputs carry their last value into the next frame, so a single NaN would stay in
// them for good; it becomes 0 here instead.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

void Pose(engine::Animator& animator, AvatarIKGoal goal, const engine::Transform& target,
          float positionWeight, float rotationWeight) {
    animator.SetIKPositionWeight(goal, positionWeight);
    animator.SetIKRotationWeight(goal, rotationWeight);
    animator.SetIKPosition(goal, target.position());
    animator.SetIKRotation(goal, target.rotation());
}

}  // namespace

// Once both required handles are present, camPoint replaces whatever lookPoint held. If camPoint
// is null, OnAnimatorIK skips the gaze.
void biker_logic_mecanim::Start() {
    ride::TemplateCheck check(*this, "biker_logic_mecanim");
    check.Require(playerController, "playerController");
    check.Require(playerInput, "playerInput");
    if (!check.ok()) return;
    lookPoint = camPoint;
}

void biker_logic_mecanim::Missing(const char* what) {
    if (warnedAnimator_) return;
    warnedAnimator_ = true;
    engine::Debug::LogError(std::string("[biker_logic_mecanim] '") + gameObject().name() + "': no " + what +
                            "; the rider's animation is skipped");
}

// Falls back to 0 for a missing hub or a speed that is not finite, so callers need no check of
// their own. The warning flag is mutable because this const getter sets it.
float biker_logic_mecanim::Speed() const {
    const PlayerController* hub = playerController.Get();
    if (!hub) return 0.0f;
    if (std::isfinite(hub->PlayerSpeed)) return hub->PlayerSpeed;
    if (!warnedSpeed_) {
        warnedSpeed_ = true;
        engine::Debug::LogWarning("[biker_logic_mecanim] '" + gameObject().name() +
                                  "': the bike's speed is not a number; it reads 0");
    }
    return 0.0f;
}

void biker_logic_mecanim::Update() {
    // AnimatorInputs and JumpStatus dereference these handles unchecked, so this test must come
    // first.
    if (!playerController || !playerInput) return;
    const float dt = engine::Time::deltaTime();
    AnimatorInputs(dt, Speed());
    JumpStatus(dt);
}

void biker_logic_mecanim::AnimatorInputs(float dt, float speed) {
    const PlayerInput& in = *playerInput;
    // Each frame closes a share of the remaining gap: at rate 1 and a 0.02 s frame, inputX goes
    // from 0 towards 1 as 0.02, then 0.0396. Clamp01 stops a long frame from overshooting the
    // target.
    inputX = engine::Mathf::Lerp(inputX, Finite(in.Horizontal), engine::Mathf::Clamp01(dt * inputLerpSpeedX));
    float target = 0.0f;
    // The brake wins over pedalling, and with neither the target is 0, so inputY eases back to
    // rest.
    if (in.rearBrakeOn)
        target = -1.0f;
    else if (IsPedaling())
        target = Finite(in.Vertical);
    inputY = engine::Mathf::Lerp(inputY, target, engine::Mathf::Clamp01(dt * inputLerpSpeedY));

    engine::Animator* animator = myAnimator.Get();
    if (!animator) {
        Missing("animator");
        return;
    }
    animator->SetFloat("speed", speed);
    animator->SetFloat("x", inputX);
    // Only braking reaches the animator's "y".
    animator->SetFloat("y", std::fmin(inputY, 0.0f));
    // The test uses the smoothed inputs, so the body speed reacts late. At rate 1 and 0.02 s
    // frames, full pedal from rest needs 94 frames, nearly two seconds, to bring inputY to 0.85.
    // Until then the animation plays at 1.
    float bodySpeed = 1.0f;
    if (inputX > -kStraightSteer && inputX < kStraightSteer && inputY >= kFullPedal)
        bodySpeed = PlayerParameters::GetGlobalConfig()->GetBodyAnimSpeed(speed, *playerController);
    animator->SetFloat("bodyAnimSpeed", bodySpeed);
}

// Only the animator's integer depends on the switch; the jump's flags, its events and lastLanding
// carry on either way.
void biker_logic_mecanim::WriteJump(int value) {
    // The remote test switch: with version 0 the animator never sees the jump states.
    if (FbRemoteConfig::abTestConfig.jump_version == 0) return;
    if (engine::Animator* animator = myAnimator.Get())
        animator->SetInteger("jump", value);
    else
        Missing("animator");
}

void biker_logic_mecanim::JumpStatus(float dt) {
    PlayerController& hub = *playerController;
    const bool onGround = hub.isOnGround();
    // timeInAir counts only frames off the ground, so a brief touch during the landing delay
    // pauses it, while jumpAnimCounter runs on from take-off.
    if (jumpTriggered && !onGround) timeInAir += dt;
    // Take-off: canTriggerFall makes this run once per jump, and the same frame goes on to the
    // counters below.
    if (!canTriggerFall && jumpTriggered && !onGround) {
        canTriggerFall = true;
        OnJumpTriggered.Raise();
    }
    if (!(jumpTriggered && canTriggerFall)) {
        jumpAnimCounter = 0.0f;
        return;
    }
    jumpAnimCounter += dt;
    // Ground contact is ignored until the delay has passed, so a wheel brushing the ramp just
    // after take-off does not count as a landing. With a delay of 0.5 and 0.02 s frames that is
    // about 25 frames; with 0 the first contact counts.
    if (fallDelayCounter < fallDelayTime) {
        fallDelayCounter += dt;
        return;
    }
    if (!onGround) return;

    // Undoes the OverrideDamper call made in StartJump.
    if (bicycle_code* bike = hub.bicycleCode.Get()) bike->SetDamperToOrigin();
    const float hard = PlayerParameters::GetGlobalConfig()->GetTimeInAirForFallAnim();
    // A counter equal to the threshold is already hard: with a threshold of 1 s, 0.9 gives a soft
    // landing and 1.0 a hard one.
    lastLanding = jumpAnimCounter < hard ? kSoftLanding : kHardLanding;
    WriteJump(lastLanding);
    jumpAnimCounter = 0.0f;
    // The flags are cleared before the event is raised, so a listener may start the next jump at
    // once; StartJump refuses while jumpTriggered is set.
    jumpTriggered = false;
    canTriggerFall = false;
    const engine::Rigidbody* body = hub.GetPlayerRigidbody();
    // timeInAir is passed on here and zeroed only afterwards; clearing it earlier would report
    // every jump as 0 s.
    OnPlayerLanded.Raise(hub, body ? body->position() : hub.transform().position(), timeInAir);
    timeInAir = 0.0f;
}

// Without simulateJump the force and torques are unused: the bike has to leave the ground by its
// own speed, and only the damper, the animation and the cycle's state change.
void biker_logic_mecanim::StartJump(bool simulateJump, float fallDetectDelay, bool useGlobalJumpParams,
                                    float jumpForce, float frontTorque, float rearTorque) {
    if (!playerController || !enabled()) return;
    const PlayerGlobalParametersSO& global = *PlayerParameters::GetGlobalConfig();
    if (Speed() < global.GetMinSpeedToTriggerJumpAnim() || jumpTriggered) return;
    if (simulateJump) {
        // The tuning's values replace the arguments, which is why a caller using them can pass
        // zeros.
        if (useGlobalJumpParams) {
            jumpForce = global.JumpForce;
            frontTorque = global.FrontWheelTorque;
            rearTorque = global.RearWheelTorque;
        }
        jumpRoutine_ =
            StartCoroutine(JumpRoutine(Finite(jumpForce), Finite(frontTorque), Finite(rearTorque)));
    }
    if (bicycle_code* bike = playerController->bicycleCode.Get()) bike->OverrideDamper();
    WriteJump(kJumpStart);
    jumpTriggered = true;
    jumpStartSpeed = Speed();
    // Restarts the landing delay, which still holds the previous jump's count. A delay that is not
    // finite becomes 0, since an infinite one would never let the jump end.
    fallDelayCounter = 0.0f;
    fallDelayTime = Finite(fallDetectDelay);
}

// Pushes the bike up, then turns it about its own sideways axis, first by the negated front torque
// and later by the rear torque, which for positive values turns it back. Each torque reads the
// body's rotation afresh, because the bike has turned during the wait.
engine::Routine biker_logic_mecanim::JumpRoutine(float jumpForce, float frontTorque, float rearTorque) {
    const PlayerGlobalParametersSO& global = *PlayerParameters::GetGlobalConfig();
    // Forces added here, in the frame, act over the next physics step. The body is looked
    // up at each push: the bike may be gone by then.
    if (engine::Rigidbody* body = playerController ? playerController->GetPlayerRigidbody() : nullptr)
        body->AddForce(Vector3::up() * jumpForce);
    co_await engine::WaitForSeconds{global.DelayAfterApplyFrontForce};
    if (engine::Rigidbody* body = playerController ? playerController->GetPlayerRigidbody() : nullptr)
        body->AddTorque(body->rotation() * Vector3::right() * -frontTorque);
    co_await engine::WaitForSeconds{global.DelayAfterApplyFrontTorque};
    if (engine::Rigidbody* body = playerController ? playerController->GetPlayerRigidbody() : nullptr)
        body->AddTorque(body->rotation() * Vector3::right() * rearTorque);
}

// A single push outside the jump cycle: no flag or timer changes, and a force that is not finite
// is dropped.
void biker_logic_mecanim::AddUpForce(float force) {
    if (!std::isfinite(force)) return;
    if (engine::Rigidbody* body = playerController ? playerController->GetPlayerRigidbody() : nullptr)
        body->AddForce(Vector3::up() * force);
}

// A missing state controller counts as not pedalling. The ride's sound mix asks this too.
bool biker_logic_mecanim::IsPedaling() const {
    const PlayerStateController* pedals = playerStateController.Get();
    return pedals && pedals->pedaling;
}

void biker_logic_mecanim::OnAnimatorIK(int) {
    engine::Animator* animator = myAnimator.Get();
    if (!animator || !playerController) return;
    const float handWeight = PlayerParameters::GetGlobalConfig()->ikHandWeight;
    if (const engine::Transform* t = IK_rightHandTarget.Get())
        Pose(*animator, AvatarIKGoal::RightHand, *t, handWeight, handWeight);
    if (const engine::Transform* t = IK_leftHandTarget.Get())
        Pose(*animator, AvatarIKGoal::LeftHand, *t, handWeight, handWeight);
    if (const engine::Transform* t = IK_rightLegTarget.Get()) {
        // The right foot's weight eases to 1 while the bike moves and to 0 when it stands, with a
        // separate rate for each direction. The left foot keeps its fixed weights and so stays on
        // its pedal at a stop.
        const bool moving = Speed() >= kFootOnPedalSpeed;
        const float rate = moving ? legOnLerp : legOffLerp;
        legOffLayerWeight = engine::Mathf::Lerp(legOffLayerWeight, moving ? 1.0f : 0.0f,
                                                engine::Mathf::Clamp01(engine::Time::deltaTime() * rate));
        Pose(*animator, AvatarIKGoal::RightFoot, *t, legOffLayerWeight, legOffLayerWeight);
    }
    if (const engine::Transform* t = IK_leftLegTarget.Get())
        Pose(*animator, AvatarIKGoal::LeftFoot, *t, ikFootPosWeight, ikFootRotWeight);
    if (const engine::Transform* t = lookPoint.Get()) {
        animator->SetLookAtPosition(t->position());
        animator->SetLookAtWeight(kLookAtWeight);
    }
}

void biker_logic_mecanim::CreateRagDoll() {
    if (ragdollLaunched) return;
    std::array<engine::Quaternion, RagdollObjects::kBoneCount> rotations{};
    // Marks the bones that were really read, so that a missing one keeps the template's own
    // rotation.
    std::array<bool, RagdollObjects::kBoneCount> captured{};
    if (RagdollObjects* own = playerRagdollObjects.Get()) {
        auto bones = own->Bones();
        for (std::size_t i = 0; i < bones.size(); ++i) {
            if (!bones[i]) continue;
            rotations[i] = bones[i]->localRotation();
            captured[i] = true;
        }
        own->gameObject().SetActive(false);
    }
    if (ragDoll) {
        // The flag is changed on a copy, which leaves ragDoll as it was. Spawning inactive lets
        // the doll be placed at the rider before it is switched on.
        engine::Prefab held = *ragDoll;
        held.active = false;
        engine::GameObject& copy = engine::Instantiate(held);
        copy.transform().SetPositionAndRotation(transform().position(), transform().rotation());
        copy.SetActive(true);
        if (RagdollObjects* doll = copy.GetComponentInChildren<RagdollObjects>(true)) {
            auto bones = doll->Bones();
            for (std::size_t i = 0; i < bones.size(); ++i)
                if (bones[i] && captured[i]) bones[i]->SetLocalRotation(rotations[i]);
        }
    } else {
        engine::Debug::LogError("[biker_logic_mecanim] '" + gameObject().name() +
                                "': no ragdoll template; the fallen rider is only hidden");
    }
    // Set even without a template, so that a second call neither logs again nor touches the bike.
    ragdollLaunched = true;
    bicycle_code* bike = bikeStatusCrashed.Get();
    // A bike already marked crashed keeps the centre of mass it has.
    if (bike && !bike->crashed) {
        bike->crashed = true;
        if (engine::Rigidbody* body = bike->rigid.Get()) body->SetCenterOfMass(kCrashedCenterOfMass);
    }
}
