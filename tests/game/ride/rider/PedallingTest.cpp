// Pedalling in the physics step: when the rider pedals (top-speed hysteresis, the steering
// cut-off, the pause after a jump, the brake), the cranks and their rest, and the sway.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/game/ride/rider/RiderTestSupport.h"

namespace {

using namespace ride_test;

// The crank's turn about its own x axis, degrees 0..360, from its rotation.
float CrankTurn(const engine::Transform& crank) {
    // A turn by angle a about x has x = sin(a/2) and w = cos(a/2), so atan2 gives half the angle.
    // This holds only while the crank turns about x alone.
    engine::Quaternion q = crank.localRotation();
    float deg = 2.0f * std::atan2(q.x, q.w) * 57.2957795f;
    // fmod keeps the sign of its first argument, so a negative turn still needs 360 added. A crank
    // at 300 degrees may be stored as x = -0.5, w = 0.866, which gives -60 and then 300.
    deg = std::fmod(deg, 360.0f);
    return deg < 0.0f ? deg + 360.0f : deg;
}

class PedalTest : public HeldBikeTest {
protected:
    PlayerController& Pedalling() {
        FlatRoad();
        PlayerController& hub = HeldBike();
        // This input is what asks for pedalling; the tests of the coasting bike set it back to
        // zero.
        hub.input->Vertical = 0.9f;
        return hub;
    }
};

struct HysteresisCase {
    const char* name;
    std::vector<float> shares;   // of the base top speed, one physics step each
    // Read with the same index as `shares`, so both lists need the same length.
    std::vector<bool> pedaling;  // after each step
};

void PrintTo(const HysteresisCase& c, std::ostream* os) { *os << c.name; }

class TopSpeedStop : public PedalTest, public ::testing::WithParamInterface<HysteresisCase> {};

TEST_P(TopSpeedStop, StopsAtTheStopFractionAndResumesOnlyBelowTheResumeFraction) {
    const auto& c = GetParam();
    PlayerController& hub = Pedalling();
    // The shares in the table are chosen around 0.97 and 0.9, so other settings have to fail here
    // first.
    ASSERT_FLOAT_EQ(Global().speedToStopPedaling, 0.97f);
    ASSERT_FLOAT_EQ(Global().speedToResumePedaling, 0.9f);
    for (std::size_t i = 0; i < c.shares.size(); ++i) {
        // The speed is written again before each step, so the decision rests on the table and not
        // on how the bike really moves.
        hub.PlayerSpeed = BaseMax(hub) * c.shares[i];
        OneStep();
        EXPECT_EQ(Pedals(hub).pedaling, c.pedaling[i]) << "step " << i << " at " << c.shares[i];
    }
}

// The speed test takes effect one step late. At 0.971 the first step still pedals and the second
// does not; after a stop, the first step at 0.89 still rests and the next one pedals. Anything
// between the fractions, such as 0.91, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, TopSpeedStop,
    ::testing::Values(
        HysteresisCase{"below the stop fraction it pedals", {0.5f, 0.96f, 0.965f}, {true, true, true}},
        HysteresisCase{"at the stop fraction it stops after that step", {0.971f, 0.971f}, {true, false}},
        HysteresisCase{"between the fractions it stays stopped",
                       {0.98f, 0.95f, 0.91f, 0.901f},
                       {true, false, false, false}},
        HysteresisCase{"below the resume fraction it pedals again",
                       {0.98f, 0.93f, 0.89f, 0.89f},
                       {true, false, false, true}}),
    CaseName<HysteresisCase>);

struct SteerCase {
    const char* name;
    float share;
    float steer;
    bool pedaling;
};

void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

class SteeringCutOff : public PedalTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringCutOff, StopsPedallingOnlyAtOrAboveItsFraction) {
    const auto& c = GetParam();
    PlayerController& hub = Pedalling();
    ASSERT_FLOAT_EQ(Global().speedToDisablePedalsOnTurn, 0.85f);
    hub.input->Horizontal = c.steer;
    hub.PlayerSpeed = BaseMax(hub) * c.share;
    OneStep();
    EXPECT_EQ(Pedals(hub).pedaling, c.pedaling);
}

// Unlike the top-speed stop, this one acts in the same step. The direction of the steering does
// not matter, and at 0.9 without steering the rider pedals on, because that is still below the
// top-speed stop of 0.97.
INSTANTIATE_TEST_SUITE_P(Table, SteeringCutOff,
                         ::testing::Values(SteerCase{"steering below the fraction", 0.84f, 0.5f, true},
                                           SteerCase{"steering above the fraction", 0.86f, 0.5f, false},
                                           SteerCase{"steering left above the fraction", 0.9f, -1.0f, false},
                                           SteerCase{"straight above the fraction", 0.9f, 0.0f, true}),
                         CaseName<SteerCase>);

TEST_F(PedalTest, SteeringExactlyAtItsFractionStopsPedalling) {
    PlayerController& hub = Pedalling();
    hub.input->Horizontal = 0.3f;
    // The speed whose share of the base top speed is the fraction itself.
    float speed = BaseMax(hub) * Global().speedToDisablePedalsOnTurn;
    while (speed / BaseMax(hub) < Global().speedToDisablePedalsOnTurn) speed = std::nextafter(speed, 100.0f);
    // Multiplying by the fraction and dividing back can round to just under it. The loop above
    // raises the speed by single float steps until the quotient is no longer below the fraction.
    hub.PlayerSpeed = speed;
    OneStep();
    EXPECT_FALSE(Pedals(hub).pedaling);
}

TEST_F(PedalTest, ThePauseAfterAJumpCountsGroundTimeOnly) {
    PlayerController& hub = Pedalling();
    hub.PlayerSpeed = BaseMax(hub) * 0.5f;
    OneStep();
    ASSERT_TRUE(Pedals(hub).pedaling);
    SetGround(hub, false);
    OneStep();
    // A single step in the air is enough to start the pause.
    EXPECT_TRUE(Pedals(hub).stopAfterJump);
    EXPECT_FALSE(Pedals(hub).pedaling);
    // The ground steps the pause needs, summed as the controller sums them.
    const float dt = engine::Time::fixedDeltaTime();
    // Counted by repeated float addition and not by a division, which could round to one step more
    // or less than the controller's own sum.
    int needed = 0;
    for (float sum = 0.0f; sum < Global().pedalingPauseTimeAfterFall; sum += dt) ++needed;
    // A pause of only a few steps would hardly tell ground time from total time.
    ASSERT_GT(needed, 4);
    // Ground and air steps by turns: only the ground ones count.
    int groundSteps = 0;
    // Even steps are on the ground and odd ones in the air. The limit allows twice the ground
    // steps needed, so the loop ends even if the pause never does.
    for (int i = 0; i < 4 * needed && groundSteps < needed; ++i) {
        const bool ground = i % 2 == 0;
        SetGround(hub, ground);
        OneStep();
        groundSteps += ground ? 1 : 0;
        // The last ground step is left out, because pedalling has to be back in that very step.
        if (groundSteps < needed) {
            ASSERT_FALSE(Pedals(hub).pedaling) << "after " << groundSteps << " ground steps";
        }
    }
    EXPECT_EQ(groundSteps, needed);
    EXPECT_FALSE(Pedals(hub).stopAfterJump);
    EXPECT_TRUE(Pedals(hub).pedaling);
}

TEST_F(PedalTest, TheBrakeStopsPedallingButKeepsTheSway) {
    PlayerController& hub = Pedalling();
    hub.PlayerSpeed = BaseMax(hub) * 0.5f;
    hub.input->rearBrakeOn = true;
    // Fifty steps give the sway time to build up, while each of them has to stay without
    // pedalling.
    for (int i = 0; i < 50; ++i) {
        OneStep();
        ASSERT_FALSE(Pedals(hub).pedaling);
    }
    const float shift = Global().GetPlayerPosChange(hub.PlayerSpeed, hub);
    // With a shift of zero the tolerance below would be zero as well, and a rider who never moved
    // would pass.
    ASSERT_GT(std::fabs(shift), 0.0f);
    // The magnitude is compared because the sway may be to either side at this moment.
    EXPECT_NEAR(std::fabs(Pedals(hub).riderTransform->localPosition().x), shift, shift * 0.2f)
        << "the rider keeps the pedalling sway";
    EXPECT_NE(hub.bicycleCode->pedalsBodyRotation, 0.0f);
    // Without the pedal, the rider comes back to the middle.
    hub.input->Vertical = 0.0f;
    // The return to the middle is gradual, so it gets 200 steps before the position is checked.
    for (int i = 0; i < 200; ++i) OneStep();
    EXPECT_NEAR(Pedals(hub).riderTransform->localPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(hub.bicycleCode->pedalsBodyRotation, 0.0f);
}

TEST_F(PedalTest, TheCranksTurnForwardByTheSpeedWhilePedalling) {
    PlayerController& hub = Pedalling();
    // At the full base top speed the share is 1, so one step turns the crank by the multiplier
    // itself. This first step still pedals, as the top-speed stop only shows in the step after.
    hub.PlayerSpeed = BaseMax(hub);
    PlayerStateController& pedals = Pedals(hub);
    const float before = CrankTurn(*pedals.pedalsParent);
    OneStep();
    EXPECT_NEAR(CrankTurn(*pedals.pedalsParent) - before, Global().pedalsSpeedMultiplier, 1e-2f);
    EXPECT_TRUE(pedals.pedaling);
    EXPECT_FALSE(pedals.rotatedToMid);
    // The marker follows the crank: |quaternion x| / 25 - 0.028.
    EXPECT_NEAR(pedals.centerOfMass->localPosition().x,
                std::fabs(pedals.pedalsParent->localRotation().x) / 25.0f - 0.028f,
                Global().pedalsSpeedMultiplier / 25.0f / 57.0f);
}

struct RestCase {
    const char* name;
    float startTurn;
    bool pastFullTurn;  // whether it turns on past 360 to its rest
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class CrankRest : public PedalTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(CrankRest, TurnsForwardToItsRestAngle) {
    const auto& c = GetParam();
    PlayerController& hub = Pedalling();
    hub.input->Vertical = 0.0f;
    hub.PlayerSpeed = BaseMax(hub);
    PlayerStateController& pedals = Pedals(hub);
    pedals.pedalsParent->SetLocalRotation(
        engine::Quaternion::AngleAxis(c.startTurn, engine::Vector3::right()));
    // The loop below runs until the controller sets this flag, so if it were left true no step
    // would be taken.
    pedals.rotatedToMid = false;
    float turned = 0.0f, last = CrankTurn(*pedals.pedalsParent);
    for (int i = 0; i < 60 && !pedals.rotatedToMid; ++i) {
        OneStep();
        float now = CrankTurn(*pedals.pedalsParent);
        // Adding 360 before fmod keeps a forward step positive across the wrap: from 350 to 5
        // gives 15. A step back by 5 degrees comes out as 355 and fails the limit of 30.
        float step = std::fmod(now - last + 360.0f, 360.0f);
        EXPECT_LT(step, 30.0f) << "only forward";
        turned += step;
        last = now;
    }
    ASSERT_TRUE(pedals.rotatedToMid);
    const float rest = pedals.destinationPedalsRot;
    EXPECT_GE(last, rest - 0.01f);
    // The crank stops in the first step that reaches the rest angle, so it may overshoot by up to
    // one step's turn.
    EXPECT_LT(last, rest + Global().pedalsSpeedMultiplier + 0.01f);
    // The flag is matched against the distance turned, more than half a turn. From 340 the crank
    // also crosses 360, but it has less than 180 degrees to go, so false is expected.
    EXPECT_EQ(turned > 180.0f, c.pastFullTurn) << "turned " << turned;
    // At rest it stays.
    OneStep();
    EXPECT_NEAR(CrankTurn(*pedals.pedalsParent), last, 1e-3f);
}

// The rest angle lies between 20 and 60. A start at 60 has just missed it and goes almost all the
// way round, because the crank does not turn back.
INSTANTIATE_TEST_SUITE_P(Table, CrankRest,
                         ::testing::Values(RestCase{"just before its rest", 20.0f, false},
                                           RestCase{"just past its rest", 60.0f, true},
                                           RestCase{"half a turn on", 200.0f, true},
                                           RestCase{"nearly round", 340.0f, false}),
                         CaseName<RestCase>);

// The crank's sway marker is its own object: the physics' centre of mass never carries the
// crank's sideways shift, and a ride without steering holds its heading.
TEST_F(RideTest, ARideWithoutSteeringHoldsItsHeadingWithin1DegreeOver200Metres) {
    FlatRoad(700.0f);
    PlayerController& hub = Bike({0.0f, 1.0f, -300.0f});
    ASSERT_NE(hub.bikeAnim->playerStateController->centerOfMass.Get(), hub.bicycleCode->CoM.Get());
    // The bike starts above the road; these steps let it settle before the reference heading and
    // position are taken.
    StepPhysics(75);
    const float heading = Body(hub).rotation().eulerAngles().y;
    const engine::Vector3 from = Body(hub).position();
    hub.input->Vertical = 0.9f;
    float worst = 0.0f;
    bool pedalled = false;
    // The step limit ends a ride that never covers the distance, and the distance check after the
    // loop then fails.
    for (int i = 0; i < 3000 && (Body(hub).position() - from).magnitude() < 200.0f; ++i) {
        StepPhysics(1);
        // remainder folds the difference into -180 to 180, so a heading that moves from 359.8 to
        // 0.1 counts as 0.3 degrees and not as 359.7.
        float d = std::fabs(std::remainder(Body(hub).rotation().eulerAngles().y - heading, 360.0f));
        worst = std::fmax(worst, d);
        // Remembers whether the rider pedalled at any time, since a bike that merely rolled
        // straight would prove nothing about the crank.
        pedalled = pedalled || hub.bikeAnim->IsPedaling();
        ASSERT_NEAR(hub.bicycleCode->CoM->localPosition().x, 0.0f, 1e-6f) << "step " << i;
    }
    EXPECT_GE((Body(hub).position() - from).magnitude(), 200.0f);
    EXPECT_TRUE(pedalled);
    EXPECT_LT(worst, 1.0f);
}

}  // namespace
