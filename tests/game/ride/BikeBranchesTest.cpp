/*
 * Checks single physics steps of a bike, each from a state set by hand. A case of the first table
 * settles a bike on a flat road, changes its input, speed or physics fields, calls FixedUpdate
 * directly and reads back torques, friction, centre of mass and wheel colours. The world is not
 * stepped in between, so the values read are the ones the bike's own step left. The terrain table
 * also runs the world's step, because it looks at how far the body has actually rolled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "tests/game/ride/RideTestSupport.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using namespace ride_test;

namespace {

// The step paints the wheel meshes, which shows the branch it took: the rear is green after
// driving and red after braking, the front is red after braking, and black means neither.
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

// What a case reads of the bike after its one step.
struct Outcome {
    PlayerController& hub;
    // PlayerSpeed from before the step. The step refreshes that field but works out LegsPower from
    // the older value, so the drive case needs both.
    float previousSpeed;
    bicycle_code& bike() const { return *hub.bicycleCode; }
    engine::Rigidbody& body() const { return *hub.playerRigidbody; }
    const PlayerGlobalParametersSO& global() const { return *PlayerParameters::GetGlobalConfig(); }
    // The brake power at this step's speed.
    float brake() const { return global().GetBrakePower(hub.PlayerSpeed, hub); }
    // marker is where the step left the CoM transform, applied is what the rigidbody was given. A
    // step can change the first without the second, so the cases name the one they mean.
    Vector3 marker() const { return bike().CoM->localPosition(); }
    Vector3 applied() const { return body().centerOfMass(); }
    Color rear() const { return bike().meshRearWheelRend->material()->color(); }
    Color front() const { return bike().meshFrontWheelRend->material()->color(); }
};

// set runs on the settled bike just before the step and check just after it, so set has to plant
// every value that check wants to see changed or kept.
struct BranchCase {
    const char* name;
    std::function<void(PlayerController&)> set;
    std::function<void(const Outcome&)> check;
};

void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.name; }

// Replaces the whole velocity, so any sideways or vertical rest from settling is gone too. The
// hub's PlayerSpeed stays as it was until the next step.
void Moving(PlayerController& hub, float metresPerSecond) { Body(hub).SetVelocity({0, 0, metresPerSecond}); }

// The tolerance is absolute and covers float rounding for values of about 1 or less, which is the
// size of the centres of mass compared here.
void ExpectVector(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

class BikeBranches : public RideTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(BikeBranches, OneStepFromASetState) {
    const auto& c = GetParam();
    FlatRoad();
    PlayerController& hub = Bike();
    // Lets the bike drop onto its wheels first, as several branches depend on whether a wheel
    // touches the ground.
    StepPhysics(40);
    c.set(hub);
    // Taken after set and before the step: it still holds the speed of the settled bike, since
    // Moving touches the body alone.
    float previousSpeed = hub.PlayerSpeed;
    // A direct call instead of StepPhysics, so the solver cannot alter velocity or pose before the
    // checks.
    Physics(hub).FixedUpdate();
    c.check(Outcome{hub, previousSpeed});
}

const BranchCase kCases[] = {
    {"drive",
     [](PlayerController& hub) {
         hub.input->Vertical = 0.5f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         EXPECT_FLOAT_EQ(o.bike().LegsPower, o.global().GetAcceleration(o.previousSpeed, o.hub));
         // The torque is LegsPower as it stands, with no extra factor for the pedal being at 0.5.
         EXPECT_FLOAT_EQ(Rear(o.hub).motorTorque(), o.bike().LegsPower);
         EXPECT_EQ(Front(o.hub).brakeTorque(), 0.0f);
         EXPECT_EQ(o.rear(), kGreen);
         EXPECT_EQ(o.front(), kBlack);
         ExpectVector(o.applied(), {0, -0.3f, 0});
         EXPECT_EQ(Rear(o.hub).suspensionSpring().spring, 1850.0f);
         // Both drags grow with the body's speed in metres per second: at 5 the linear one is 5 /
         // 210, about 0.024, and the angular one 0.25 + 7 = 7.25.
         EXPECT_FLOAT_EQ(o.body().drag(), 5.0f / 210.0f);
         EXPECT_FLOAT_EQ(o.body().angularDrag(), 5.0f / 20.0f + 7.0f);
     }},
    {"full pedal at 0.9 is no wheelie",
     [](PlayerController& hub) {
         // The wheelie starts above 0.9, so exactly 0.9 must still give the plain torque, spring
         // and centre of mass.
         hub.input->Vertical = 0.9f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         EXPECT_FLOAT_EQ(Rear(o.hub).motorTorque(), o.bike().LegsPower);
         EXPECT_EQ(Rear(o.hub).suspensionSpring().spring, 1850.0f);
         EXPECT_FLOAT_EQ(o.body().angularDrag(), 5.0f / 20.0f + 7.0f);
         ExpectVector(o.applied(), {0, -0.3f, 0});
     }},
    {"wheelie at 0.91 with the one step stiff spring",
     [](PlayerController& hub) {
         hub.input->Vertical = 0.91f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         float base = o.bike().baseDistance;
         EXPECT_FLOAT_EQ(base, 1.05f);
         EXPECT_FLOAT_EQ(Rear(o.hub).motorTorque(), o.bike().LegsPower * 1.2f);
         EXPECT_EQ(o.body().angularDrag(), 20.0f);
         EXPECT_EQ(Rear(o.hub).suspensionSpring().spring, 200000.0f);
         float s = o.hub.PlayerSpeed / 3.0f / 100.0f;  // level: no roll term
         // With base at 1.05, y is -(-0.375 + 0.995) = -0.62, lowered further by s, and z is
         // -(-0.75 + 1.38) = -0.63. The centre moves behind the middle of the bike, which lets the
         // front rise.
         ExpectVector(o.applied(), {0, -(base / -2.8f + 0.995f) - s, -(base / -1.4f + 1.38f)});
         EXPECT_EQ(o.rear(), kGreen);
         // The next step puts the tuning's spring back.
         o.hub.input->Vertical = 0.5f;
         o.bike().FixedUpdate();
         EXPECT_EQ(Rear(o.hub).suspensionSpring().spring, 1850.0f);
     }},
    {"front brake shift",
     [](PlayerController& hub) {
         hub.input->Vertical = -0.5f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         EXPECT_FALSE(o.bike().isFrontWheelInAir);
         EXPECT_EQ(Rear(o.hub).motorTorque(), 0.0f);
         EXPECT_EQ(o.front(), kRed);
         // From the rest point of y -0.3 and z 0, one step of braking lifts the centre by the
         // brake power / 200000 and moves it forward by 0.0025.
         ExpectVector(o.applied(), {0, -0.3f + o.brake() / 200000.0f, 0.0025f});
     }},
    {"front brake shift caps",
     [](PlayerController& hub) {
         hub.input->Vertical = -0.5f;
         hub.input->rearBrakeOn = false;
         // One step from rest would not reach the limits, so both shifts start beyond them: y at
         // 0, above its cap of -0.2, and z at 1, beyond 90 / 500 + 0.2 = 0.38.
         Physics(hub).normalCoM = 0.0f;
         Physics(hub).tmpMassShift = 1.0f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         // y from 0 up: held at -0.2; z from 1.0025: held at mass / 500 + 0.2.
         ExpectVector(o.applied(), {0, -0.2f, 90.0f / 500.0f + 0.2f});
     }},
    {"negative vertical with the front in the air keeps its forward drive",
     [](PlayerController& hub) {
         hub.input->Vertical = -0.2f;
         // Lifts the bike clear of the road, so that the step finds the front wheel in the air and
         // does not treat the negative pedal as a front brake.
         Body(hub).SetPosition(Body(hub).position() + Vector3(0, 2, 0));
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         EXPECT_TRUE(o.bike().isFrontWheelInAir);
         // The pedal's share is -0.1 times LegsPower, and the share from speed, 50 for each unit
         // of PlayerSpeed, is added to it.
         float drive = -0.2f * o.bike().LegsPower * 0.5f + o.hub.PlayerSpeed * 50.0f;
         // Makes sure that the speed's share outweighs the pedal's here; otherwise the case would
         // not show a forward torque under a negative pedal.
         EXPECT_GT(drive, 0.0f);
         EXPECT_FLOAT_EQ(Rear(o.hub).motorTorque(), drive);
         EXPECT_EQ(o.front(), kBlack);
     }},
    {"coasting zeroes every torque",
     [](PlayerController& hub) {
         // Every torque starts above zero, so the zeros checked afterwards must have been written
         // by the step.
         Front(hub).SetMotorTorque(10);
         Rear(hub).SetMotorTorque(50);
         Front(hub).SetBrakeTorque(20);
         Rear(hub).SetBrakeTorque(30);
         hub.input->Vertical = 0.01f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         for (engine::WheelCollider* w : {&Front(o.hub), &Rear(o.hub)}) {
             EXPECT_EQ(w->motorTorque(), 0.0f);
             EXPECT_EQ(w->brakeTorque(), 0.0f);
         }
         ExpectVector(o.applied(), {0, -0.3f, 0});
         // 0.01 is still above 0: the drive branch ran before the coasting undid it.
         EXPECT_EQ(o.rear(), kGreen);
     }},
    {"brake at vertical 0 keeps the last drive torque",
     [](PlayerController& hub) {
         // An arbitrary value that the drive would not come up with: finding it again shows that
         // this branch leaves the motor torque alone, unlike coasting.
         Rear(hub).SetMotorTorque(77);
         hub.input->Vertical = 0.0f;
         hub.input->rearBrakeOn = true;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         const auto& g = o.global();
         EXPECT_EQ(Rear(o.hub).motorTorque(), 77.0f);
         EXPECT_FLOAT_EQ(Rear(o.hub).brakeTorque(), o.brake() * g.rearBrakeMultiplier);
         EXPECT_FLOAT_EQ(Front(o.hub).brakeTorque(), o.brake() * g.frontBrakeMultiplier);
         EXPECT_EQ(Front(o.hub).forceAppPointDistance(), 0.25f);
         // Blending from 0 towards the tuning's friction by t leaves t times that friction. t is
         // the blend speed times the step's length, held to 0..1 so that it cannot overshoot, and
         // each tyre's stiffness is 0.9 of its gain.
         float t = engine::Mathf::Clamp01(g.frictionBlendSpeedNoInput * engine::Time::fixedDeltaTime());
         float rearGain = t * g.GetRearWheelFriction(o.hub.PlayerSpeed, false, o.hub);
         float frontGain = t * g.GetFrontWheelFriction(o.hub.PlayerSpeed, false, o.hub);
         EXPECT_FLOAT_EQ(o.bike().stiffPowerGain, rearGain);
         EXPECT_FLOAT_EQ(Rear(o.hub).sidewaysFriction().stiffness, rearGain * 0.9f);
         EXPECT_FLOAT_EQ(Front(o.hub).sidewaysFriction().stiffness, frontGain * 0.9f);
         EXPECT_EQ(o.rear(), kRed);
         // The marker moves forward; the body's centre does not follow it in this step.
         ExpectVector(o.marker(), {0, -0.3f, 0.05f});
         ExpectVector(o.applied(), {0, -0.3f, 0});
     }},
    {"released brake gives grip back",
     [](PlayerController& hub) {
         Physics(hub).stiffPowerGain = 0.3f;
         Physics(hub).stiffPowerGainFront = 0.02f;
         hub.input->Vertical = 0.5f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         // The gain falls by 0.05 a step, from 0.3 to 0.25. The front's 0.02 is less than one such
         // step and stops at 0 instead of going below it.
         EXPECT_FLOAT_EQ(o.bike().stiffPowerGain, 0.25f);
         EXPECT_EQ(o.bike().stiffPowerGainFront, 0.0f);
         // The rear's 0.75 equals 1 less the remaining gain of 0.25, while the front, with no gain
         // left, is back at 1.5.
         EXPECT_FLOAT_EQ(Rear(o.hub).sidewaysFriction().stiffness, 0.75f);
         EXPECT_FLOAT_EQ(Front(o.hub).sidewaysFriction().stiffness, 1.5f);
     }},
    {"steering drags the rear wheel",
     [](PlayerController& hub) {
         hub.input->Vertical = 0.5f;
         hub.input->Horizontal = 1.0f;
         hub.speedLossOnTurn = 0.3f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         const auto& g = o.global();
         // The rear wheel is braked by the steering loss although the pedal is driving and no
         // brake is asked for.
         EXPECT_FLOAT_EQ(Rear(o.hub).brakeTorque(), o.brake() * 0.3f);
         float target = g.GetSteeringAngle(o.hub.PlayerSpeed, o.hub);
         float t = engine::Mathf::Clamp01(engine::Time::fixedDeltaTime() * g.steeringRotationSpeed);
         // The wheel starts straight, so one step covers the fraction t of the way to the target,
         // while destinationSteeringAngle holds the whole angle.
         EXPECT_FLOAT_EQ(Front(o.hub).steerAngle(), target * t);
         EXPECT_FLOAT_EQ(o.bike().destinationSteeringAngle, target);
     }},
    {"a negative steering loss never drives",
     [](PlayerController& hub) {
         Rear(hub).SetMotorTorque(0);
         hub.input->Vertical = 0.5f;
         hub.input->Horizontal = 1.0f;
         hub.speedLossOnTurn = -0.5f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         // Confirms that the plain product is negative, so the zero brake torque below comes from
         // a limit and not from a zero factor.
         EXPECT_LT(o.brake() * o.hub.speedLossOnTurn, 0.0f);
         EXPECT_EQ(Rear(o.hub).brakeTorque(), 0.0f);
         EXPECT_FLOAT_EQ(Rear(o.hub).motorTorque(), o.bike().LegsPower);
     }},
    {"crashed",
     [](PlayerController& hub) {
         Physics(hub).crashed = true;
         // Values the speed formulas would not give: at 5 metres per second they yield about 0.024
         // and 7.25. Finding these unchanged shows that a crashed bike's drag is left alone.
         Body(hub).SetDrag(0.123f);
         Body(hub).SetAngularDrag(3.0f);
         Front(hub).SetSteerAngle(10);
         hub.input->Vertical = 0.5f;
         hub.input->Horizontal = 1.0f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         EXPECT_EQ(o.body().drag(), 0.123f);
         EXPECT_EQ(o.body().angularDrag(), 3.0f);
         EXPECT_EQ(Rear(o.hub).motorTorque(), 0.0f);
         // The wheel was turned to 10 with full steer held, so 0 means that a crash straightens it
         // and ignores the rider.
         EXPECT_EQ(Front(o.hub).steerAngle(), 0.0f);
         EXPECT_EQ(o.rear(), kBlack);
     }},
    {"restart",
     [](PlayerController& hub) {
         Body(hub).SetRotation(Quaternion::Euler(10, 30, 5));
         Body(hub).SetVelocity({1, 2, 3});
         Body(hub).SetAngularVelocity({0.5f, 0.5f, 0});
         Physics(hub).CoM->SetLocalPosition({0.1f, 0.2f, 0.3f});
         Physics(hub).crashed = true;
         Rear(hub).SetMotorTorque(40);
         // The pedal is held down during the restart, so the zero torques below also show that the
         // drive does not run on top of it.
         hub.input->Vertical = 0.5f;
         hub.input->restartBike = true;
     },
     [](const Outcome& o) {
         EXPECT_NEAR(o.body().position().y, 1.0f, 0.1f);
         // Pitch and roll are dropped and the heading of 30 degrees is kept, so the bike stands up
         // facing the way it was going.
         EXPECT_TRUE(o.body().rotation() == Quaternion::Euler(0, 30, 0));
         EXPECT_EQ(o.body().velocity(), Vector3::zero());
         EXPECT_EQ(o.body().angularVelocity(), Vector3::zero());
         ExpectVector(o.applied(), {0, -0.3f, 0});
         for (engine::WheelCollider* w : {&Front(o.hub), &Rear(o.hub)}) {
             EXPECT_EQ(w->motorTorque(), 0.0f);
             EXPECT_EQ(w->brakeTorque(), 0.0f);
         }
         EXPECT_FALSE(o.bike().crashed);
         // The step uses up the request; a flag left set would restart the bike again on the next
         // step.
         EXPECT_FALSE(o.hub.input->restartBike);
     }},
    {"full restart",
     [](PlayerController& hub) {
         Body(hub).SetPosition({30, 5, 40});
         hub.input->restartBike = true;
         // Both flags are set together. The bike must land 0.1 above startPosition, well away from
         // where it was just moved, and both requests must be used up.
         hub.input->fullRestartBike = true;
     },
     [](const Outcome& o) {
         EXPECT_EQ(o.body().position(), o.bike().startPosition + Vector3(0, 0.1f, 0));
         EXPECT_FALSE(o.hub.input->fullRestartBike);
         EXPECT_FALSE(o.hub.input->restartBike);
     }},
    {"front force point falls with speed",
     [](PlayerController& hub) {
         hub.input->Vertical = 0.5f;
         Moving(hub, 20);
     },
     [](const Outcome& o) {
         // 20 metres per second is 72 kilometres per hour, so the point drops by 0.072 from
         // frontWheelAPD.
         EXPECT_FLOAT_EQ(Front(o.hub).forceAppPointDistance(), o.bike().frontWheelAPD + 72.0f / -1000.0f);
     }},
    {"the handlebar's target takes the roll quaternion's z as degrees",
     [](PlayerController& hub) {
         Body(hub).SetRotation(Quaternion::Euler(0, 0, 10));
         Front(hub).SetSteerAngle(4);
         hub.input->Vertical = 0.5f;
         hub.input->Horizontal = 0.5f;
         Moving(hub, 5);
     },
     [](const Outcome& o) {
         Quaternion front = Front(o.hub).transform().rotation();
         // A roll of 10 degrees has a quaternion z of about sin(5 degrees) = 0.087. The guard
         // makes sure that the term is there at all, as a z of 0 would hide it.
         ASSERT_GT(std::fabs(front.z), 0.05f);
         // The 4 is the steer angle planted before the step, not the one that this step's steering
         // moves on to.
         Quaternion expected = front * Quaternion::Euler(0, 4, front.z);
         EXPECT_TRUE(o.bike().destinationSteeringWheelRotation == expected);
     }},
    {"a rear swing arm follows the rear wheel",
     [](PlayerController& hub) {
         engine::GameObject& arm = engine::GameObject::Create("rearPendulumn");
         arm.transform().SetParent(&hub.transform(), false);
         Physics(hub).rearPendulumn = &arm.transform();
         // The flag is set by hand along with the arm, which this case builds itself.
         Physics(hub).rearPend = true;
         hub.input->Vertical = 0.5f;
     },
     [](const Outcome& o) {
         engine::Transform& mesh = o.bike().meshRearWheel->transform();
         // Placed on the ground by its own ray now, as the front wheel is.
         EXPECT_NEAR(mesh.position().y, Rear(o.hub).radius(), 1e-3f);
         // A hundredth of a unit of wheel travel turns the arm by one degree: a local height of
         // 0.03 gives -8 and 0.04 gives -7.
         float expected = (mesh.localPosition().y - 0.03f) * 100.0f - 8.0f;
         // Euler angles read back in 0..360, so -8 can return as 352. DeltaAngle compares the two
         // around the circle, where a plain difference would be 360.
         EXPECT_NEAR(engine::Mathf::DeltaAngle(expected, o.bike().rearPendulumn->localEulerAngles().x), 0.0f,
                     1e-3f);
     }},
    {"front force point floor",
     [](PlayerController& hub) {
         // At 20 metres per second the formula gives 0.01 - 0.072 = -0.062, below zero, so the
         // result is held at 0.001.
         Physics(hub).frontWheelAPD = 0.01f;
         hub.input->Vertical = 0.5f;
         Moving(hub, 20);
     },
     [](const Outcome& o) { EXPECT_EQ(Front(o.hub).forceAppPointDistance(), 0.001f); }},
};

INSTANTIATE_TEST_SUITE_P(Table, BikeBranches, ::testing::ValuesIn(kCases), CaseName<BranchCase>);

// ---- terrain alignment ----------------------------------------------------------------------

struct TerrainCase {
    const char* name;
    std::function<void(PlayerController&)> set;
    // Whether the step should turn the rolled bike back towards the road; if not, the roll must
    // stay at 10 degrees.
    bool aligns;
};

void PrintTo(const TerrainCase& c, std::ostream* os) { *os << c.name; }

class TerrainAlignment : public RideTest, public ::testing::WithParamInterface<TerrainCase> {};

TEST_P(TerrainAlignment, RollsTheBikeTowardsTheGroundUnderTheFrontWheel) {
    const auto& c = GetParam();
    FlatRoad();
    PlayerController& hub = Bike();
    StepPhysics(40);
    ASSERT_TRUE(hub.isOnGround());
    // Stepped by hand: the physics step, then the world's, without the ground test.
    Physics(hub).SetEnabled(false);
    // Both components are off so that the world's step does not run them again. The direct
    // FixedUpdate call below still works, being an ordinary method call.
    hub.jumpController->SetEnabled(false);
    Body(hub).SetRotation(Quaternion::Euler(0, 0, 10));
    // With no spin left over from settling, a change of roll must come from the step under test.
    Body(hub).SetAngularVelocity(Vector3::zero());
    c.set(hub);
    Physics(hub).FixedUpdate();
    world().OnFixedStep(engine::Time::fixedDeltaTime());
    Quaternion q = Body(hub).rotation();
    ASSERT_TRUE(q.IsFinite());
    // Turns 0..360 into a signed angle: a roll past level, read back as 358, becomes -2 and fails
    // the lower bound.
    float roll = engine::Mathf::DeltaAngle(0.0f, q.eulerAngles().z);
    if (c.aligns) {
        // The roll has to shrink by more than half a degree from 10 without reaching or passing
        // level in a single step.
        EXPECT_LT(roll, 9.5f);
        EXPECT_GT(roll, 0.0f);
    } else {
        EXPECT_NEAR(roll, 10.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerrainAlignment,
    ::testing::Values(TerrainCase{"ground under the front wheel", [](PlayerController&) {}, true},
                      TerrainCase{"no ground within the ray",
                                  [](PlayerController& hub) {
                                      // Puts the ray's start 30 units up, too high for it to reach
                                      // the road.
                                      Physics(hub).frontWheelGroundPos->SetLocalPosition({0, 30, 0.525f});
                                  },
                                  false},
                      TerrainCase{"a ray looking along the slope's normal",
                                  [](PlayerController& hub) {
                                      // A quarter turn about x points the marker's forward axis
                                      // straight down, parallel to the flat road's normal, so no
                                      // part of it is left along the ground to align with.
                                      Physics(hub).frontWheelGroundPos->SetRotation(
                                          Quaternion::Euler(90, 0, 0));
                                  },
                                  false}),
    CaseName<TerrainCase>);

}  // namespace
