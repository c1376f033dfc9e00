#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class PlayerController;
class PlayerInput;
class PlayerStateController;
class RagdollObjects;
class bicycle_code;

// The rider of one bike. Each frame it feeds the rider's animator from the bike's speed
// and input and runs the jump cycle; in the animator's inverse-kinematics pass it puts the
// hands on the grips, the feet on the pedals and the gaze on its point.
//
// The jump cycle: idle -> started (StartJump: the jump damper from the next physics step)
// -> airborne (the bike left the ground: OnJumpTriggered) -> landed (damper restored,
// soft or hard landing, OnPlayerLanded) -> idle. A started jump whose bike never leaves the
// ground stays started, and no other jump can start, until the bike takes off and lands:
// jump triggers belong only where bikes take off.
class biker_logic_mecanim : public engine::Behaviour {
public:
    // Raised the first frame after a jump start in which the bike is off the ground.
    static engine::Event<> OnJumpTriggered;
    // Raised at the landing: the bike's hub, its body's position, the seconds in the air.
    static engine::Event<PlayerController&, engine::Vector3, float> OnPlayerLanded;

    // Values of the animator's integer "jump".
    static constexpr int kJumpStart = 1;
    static constexpr int kSoftLanding = 2;
    static constexpr int kHardLanding = 3;
    static constexpr float kLookAtWeight = 0.35f;
    // What the track's jump triggers pass for the landing delay.
    static constexpr float kTriggerFallDetectDelay = 0.5f;

    engine::Handle<PlayerController> playerController;
    engine::Handle<PlayerStateController> playerStateController;
    engine::Handle<PlayerInput> playerInput;
    engine::Handle<engine::Animator> myAnimator;
    float inputLerpSpeedX = 1.0f;
    float inputLerpSpeedY = 1.0f;
    bool jumpTriggered = false;
    bool canTriggerFall = false;
    float jumpAnimCounter = 0.0f;
    float timeInAir = 0.0f;
    float fallDelayCounter = 0.0f;
    float fallDelayTime = 0.0f;
    float inputX = 0.0f;
    float inputY = 0.0f;
    float ikFootPosWeight = 1.0f;
    float ikFootRotWeight = 1.0f;
    float legOffLerp = 1.0f;
    float legOnLerp = 1.0f;
    float legOffLayerWeight = 0.0f;
    engine::Handle<engine::Transform> lookPoint;
    engine::Handle<engine::Transform> camPoint;
    engine::Handle<engine::Transform> IK_rightHandTarget;
    engine::Handle<engine::Transform> IK_leftHandTarget;
    engine::Handle<engine::Transform> IK_rightLegTarget;
    engine::Handle<engine::Transform> IK_leftLegTarget;
    // The ragdoll template the fall spawns; without one the fall only hides the rider.
    std::optional<engine::Prefab> ragDoll;
    bool ragdollLaunched = false;
    engine::Handle<bicycle_code> bikeStatusCrashed;
    engine::Handle<RagdollObjects> playerRagdollObjects;
    // Set by the controls and the hub while racing; nothing here reads it.
    bool bikeUnlocked = false;
    // How the last jump landed (kSoftLanding or kHardLanding; 0 before the first), kept
    // whatever the animator is told, for the ride's reports.
    int lastLanding = 0;
    // The bike's speed when the running (or last) jump started, km/h, for the same reports.
    float jumpStartSpeed = 0.0f;

    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layerIndex) override;

    // Starts a jump. The track's jump triggers call StartJump(simulate, 0.5, true, 0, 0, 0);
    // the jump event passes its own force and torques with useGlobalJumpParams false.
    // Nothing happens below the tuning's minimum speed or while a jump runs.
    void StartJump(bool simulateJump, float fallDetectDelay, bool useGlobalJumpParams, float jumpForce,
                   float frontTorque, float rearTorque);
    // The track's jump trigger: StartJump with the trigger's own values.
    void StartTriggerJump(bool simulateJump) {
        StartJump(simulateJump, kTriggerFallDetectDelay, true, 0.0f, 0.0f, 0.0f);
    }
    // A force of `force` along world up on the bike's body, once.
    void AddUpForce(float force);
    // Whether the rider pedals this physics step.
    bool IsPedaling() const;
    // The fall: the rider is replaced by the posed ragdoll and the bike marked crashed,
    // once per rider.
    void CreateRagDoll();

    // The running jump routine's handle (not running when none).
    const engine::RoutineHandle& jumpRoutine() const { return jumpRoutine_; }

private:
    void AnimatorInputs(float dt, float speed);
    void JumpStatus(float dt);
    void WriteJump(int value);
    engine::Routine JumpRoutine(float jumpForce, float frontTorque, float rearTorque);
    float Speed() const;
    void Missing(const char* what);

    engine::RoutineHandle jumpRoutine_;
    bool warnedAnimator_ = false;
    mutable bool warnedSpeed_ = false;
};
