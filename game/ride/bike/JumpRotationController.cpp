/*
 * Decides per physics step whether the bike touches the ground, and turns its nose down while it
 * falls. The ground test has to run first, because the air control reads the isOnGround it has
 * just set and either clears or advances timeInAir. That time and the jump's curve index give the
 * length of two downward rays, one below each wheel's ground point. The ratio of their distances
 * sets the size of the turn.
 */
#include "game/ride/bike/JumpRotationController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/TemplateCheck.h"
#include "game/ride/bike/bicycle_code.h"

void JumpRotationController::Awake() {
    ride::TemplateCheck check(*this, "JumpRotationController");
    check.Require(player, "player");
    if (PlayerController* hub = player.Get()) {
        check.Require(hub->bicycleCode, "player.bicycleCode");
        check.Require(hub->playerRigidbody, "player.playerRigidbody");
        check.Require(hub->rearWheelGroundPos, "player.rearWheelGroundPos");
        check.Require(hub->frontWheelGroundPos, "player.frontWheelGroundPos");
        // Nested references are looked at only when their owner exists.
        if (bicycle_code* bike = hub->bicycleCode.Get()) {
            check.Require(bike->coll_frontWheel, "player.bicycleCode.coll_frontWheel");
            check.Require(bike->coll_rearWheel, "player.bicycleCode.coll_rearWheel");
        }
    }
    check.ok();
}

void JumpRotationController::FixedUpdate() {
    PlayerController* hub = player.Get();
    if (!hub || !hub->bicycleCode || !hub->playerRigidbody) return;
    GroundTest(*hub);
    AirControl(*hub);
}

// Overwrites pos and rot with the wheel's current pose and replaces the contents of into, so the
// caller's fields describe this step alone. A wheel of radius 0.35 is tested with a sphere of
// 0.40.
void JumpRotationController::Overlaps(PlayerController& hub, const engine::WheelCollider& wheel,
                                      engine::Vector3& pos, engine::Quaternion& rot,
                                      std::vector<engine::Handle<engine::Collider>>& into) {
    wheel.GetWorldPose(pos, rot);
    into.clear();
    ++hub.counters.queries;
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(pos, wheel.radius() + kGroundMargin, groundMask))
        into.emplace_back(c);
}

void JumpRotationController::GroundTest(PlayerController& hub) {
    const bicycle_code& bike = *hub.bicycleCode;
    const engine::WheelCollider* front = bike.coll_frontWheel.Get();
    const engine::WheelCollider* rear = bike.coll_rearWheel.Get();
    if (front) Overlaps(hub, *front, frontWheelPos, frontWheelRot, frontCollisions);
    if (rear) Overlaps(hub, *rear, rearWheelPos, rearWheelRot, rearCollisions);
    // One touching wheel is enough, so a wheelie still counts as riding on the ground.
    isOnGround = !frontCollisions.empty() || !rearCollisions.empty();
}

// A miss and a start point right on the ground both return 0; found tells them apart.
float JumpRotationController::DistanceDown(PlayerController& hub, engine::Vector3 from, float d,
                                           bool& found) {
    ++hub.counters.queries;
    engine::RaycastHit hit;
    found = engine::Physics::Raycast(from, engine::Vector3::down(), hit, d, groundMask);
    return found ? hit.distance : 0.0f;
}

void JumpRotationController::AirControl(PlayerController& hub) {
    if (isOnGround) {
        timeInAir = 0.0f;
        return;
    }
    timeInAir += engine::Time::fixedDeltaTime();
    engine::Rigidbody& body = *hub.playerRigidbody;
    // While the bike rises or hangs level, only the time runs on; the pitching waits for the
    // descent.
    if (body.velocity().y >= 0.0f) return;

    // Ground farther below than this length is not seen by the rays and cannot start the turn.
    float d = PlayerParameters::GetGlobalConfig()->GetDistanceToGroundToRotate(timeInAir,
                                                                               currentDistanceCurveIndex);
    // A curve at or below zero (or broken) asks for rays of no length: nothing to compare.
    if (!(d > 0.0f) || !std::isfinite(d)) return;
    bool rearFound = false, frontFound = false;
    float rear = DistanceDown(hub, hub.rearWheelGroundPos->position(), d, rearFound);
    float front = DistanceDown(hub, hub.frontWheelGroundPos->position(), d, frontFound);
    if (!(rear < d || front < d)) return;
    // A missed rear ray also reads 0 and would pass the test above, so it is ruled out here before
    // the division.
    if (!rearFound || rear < kMinRearDistance) return;
    // With rear 2 and front 3 the ratio is 1.5, which at a multiplier of 1 adds 1.5 degrees of
    // pitch. A missed front ray gives 0 and ends at the next test.
    float ratio = front / rear;
    if (!(ratio > 1.0f)) return;
    engine::Vector3 e = body.rotation().eulerAngles();
    // The turn is added per physics step and not scaled by its length, so rotationPowerMultiplier
    // belongs to the step rate it was tuned at.
    body.MoveRotation(engine::Quaternion::Euler(e.x + ratio * rotationPowerMultiplier, e.y, e.z));
}
