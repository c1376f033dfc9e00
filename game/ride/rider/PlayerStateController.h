#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class PlayerController;

// The rider's pedalling, each physics step (after the ground test): whether the rider
// pedals, the cranks and pedals turning, the crank coming to rest, the rider's body
// swaying with the crank, and the physics' pedalling sway angle.
//
// States: pedalling; resting (the crank driven to its rest angle, then still); stopped at
// top speed (until the speed falls below the resume fraction); paused after a jump (until
// the bike has been on the ground long enough in total).
//
// `centerOfMass` is a sway marker of its own under the rider, never the physics' centre
// of mass marker: the crank moves it sideways every step, and the physics would carry
// that shift into the body as a yaw wobble under drive.
class PlayerStateController : public engine::Behaviour {
public:
    engine::Handle<PlayerController> player;
    engine::Handle<engine::Transform> pedalLeft;
    engine::Handle<engine::Transform> pedalRight;
    engine::Handle<engine::Transform> pedalsParent;
    engine::Handle<engine::Transform> riderTransform;
    engine::Handle<engine::Transform> centerOfMass;
    bool maxSpeedStop = false;
    bool stopAfterJump = false;
    float stopAfterJumpCounter = 0.0f;
    bool rotatedToMid = false;
    // The crank's rest angle, degrees (0..180).
    float destinationPedalsRot = 45.0f;
    bool pedaling = false;

    void Start() override;
    void FixedUpdate() override;

    // The crank's pitch as the rest test reads it: local Euler x, 0..360.
    float CrankAngle() const;

private:
    void TurnCranks(float speed);
    void CrankToRest(float speed);
    void MoveRider(float targetX, float dt);

    bool ready_ = false;
    bool warned_ = false;
};
