#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
class WheelCollider;
}  // namespace engine

class PlayerController;

// The bike's ground test and air control. Each physics step it tests whether either
// wheel touches the ground, counts the time in the air, and while the bike falls pitches
// its nose down towards the slope below, so that a jump lands on both wheels.
class JumpRotationController : public engine::Behaviour {
public:
    // A wheel counts as on the ground this far beyond its radius.
    static constexpr float kGroundMargin = 0.05f;
    // Below this rear distance the pitch ratio is not taken (a rear ground point on or in
    // the ground would divide by nothing).
    static constexpr float kMinRearDistance = 1e-4f;

    engine::Handle<PlayerController> player;
    engine::LayerMask groundMask;
    float rotationPowerMultiplier = 1.0f;
    // The ground-distance curve of the current jump (the track's jump triggers set it).
    int currentDistanceCurveIndex = 0;
    bool isOnGround = false;
    // Seconds since the last ground contact, physics time.
    float timeInAir = 0.0f;
    engine::Vector3 frontWheelPos, rearWheelPos;
    engine::Quaternion frontWheelRot, rearWheelRot;
    std::vector<engine::Handle<engine::Collider>> frontCollisions, rearCollisions;

    void Awake() override;
    void FixedUpdate() override;
    void SetDistanceToGroundCurveIndex(int index) { currentDistanceCurveIndex = index; }

private:
    void GroundTest(PlayerController& hub);
    void AirControl(PlayerController& hub);
    // Overlaps of the ground layers with a sphere at a wheel, of its radius plus the margin.
    void Overlaps(PlayerController& hub, const engine::WheelCollider& wheel, engine::Vector3& pos,
                  engine::Quaternion& rot, std::vector<engine::Handle<engine::Collider>>& into);
    // The distance of a ray straight down from a point (length d); 0 when it finds nothing.
    float DistanceDown(PlayerController& hub, engine::Vector3 from, float d, bool& found);
};
