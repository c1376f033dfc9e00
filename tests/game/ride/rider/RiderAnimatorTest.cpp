// The rider's animator inputs, each frame: the smoothed steering and pedal inputs, "y"
// carrying only braking, and "bodyAnimSpeed" following the speed only while riding
// straight at full pedal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "tests/game/ride/rider/RiderTestSupport.h"

namespace {

using namespace ride_test;

// Two phases on one bike: full pedal for 120 frames, during which "y" may not rise above zero,
// then the rear brake for 240 frames, during which it may only fall or stay. Vertical stays at 1
// in the second phase, so the brake has to win over the held pedal.
TEST_F(HeldBikeTest, BrakingMovesYTowardsMinusOneAndPedallingNeverMakesItPositive) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    engine::Animator& animator = RiderAnimator(hub);
    // With the pedal controller off, the pedaling flag keeps the value the test gives it.
    Pedals(hub).SetEnabled(false);
    Pedals(hub).pedaling = true;
    hub.input->Vertical = 1.0f;
    for (int i = 0; i < 120; ++i) {
        Step();
        ASSERT_LE(animator.GetFloat("y"), 0.0f) << "frame " << i;
    }
    // Shows that the pedal input did arrive; without this, a "y" that stayed at zero because
    // nothing was read would pass the first loop.
    EXPECT_GT(Rider(hub).inputY, 0.8f) << "the smoothed input follows the pedal";
    hub.input->rearBrakeOn = true;
    // Read before the first braked frame, so that this frame too is compared with the value it
    // started from.
    float last = animator.GetFloat("y");
    for (int i = 0; i < 240; ++i) {
        Step();
        float y = animator.GetFloat("y");
        ASSERT_LE(y, last) << "frame " << i;
        ASSERT_GE(y, -1.0f);
        last = y;
    }
    // The loop would also accept a "y" that never moves; this demands that it comes close to -1 in
    // the end.
    EXPECT_LT(last, -0.9f);
}

// One row of the table: the inputs held for a single frame and the "bodyAnimSpeed" they must give.
// A negative expected value is a marker, which leaves 0 free as a real result for the standing
// rider.
struct BodySpeedCase {
    const char* name;
    float steer;
    float pedal;
    float speedShare;  // of the base top speed
    float expected;    // < 0: the speed share itself
};

// GoogleTest finds this overload through the argument's type and prints the row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const BodySpeedCase& c, std::ostream* os) { *os << c.name; }

class BodyAnimSpeed : public HeldBikeTest, public ::testing::WithParamInterface<BodySpeedCase> {};

TEST_P(BodyAnimSpeed, FollowsTheSpeedOnlyRidingStraightAtFullPedal) {
    const auto& c = GetParam();
    FlatRoad();
    PlayerController& hub = HeldBike();
    Pedals(hub).SetEnabled(false);
    Pedals(hub).pedaling = true;
    biker_logic_mecanim& rider = Rider(hub);
    // Inputs already where the smoothing leads, so that one frame keeps them.
    rider.inputX = hub.input->Horizontal = c.steer;
    // Input and smoothed value are set together. Were only the input set, a single step would
    // leave the smoothed value short of it, and a row such as pedal 0.85 would miss the threshold
    // it is meant to test.
    rider.inputY = hub.input->Vertical = c.pedal;
    hub.PlayerSpeed = BaseMax(hub) * c.speedShare;
    Step();
    // For "straight at pedal 0.85" the marker -1 turns into the share 0.3, while "straight past
    // top speed" keeps its own 1.0, since the share of 1.4 must be capped.
    float expected = c.expected < 0.0f ? c.speedShare : c.expected;
    EXPECT_NEAR(RiderAnimator(hub).GetFloat("bodyAnimSpeed"), expected, 1e-4f);
    EXPECT_FLOAT_EQ(RiderAnimator(hub).GetFloat("speed"), hub.PlayerSpeed);
    EXPECT_FLOAT_EQ(RiderAnimator(hub).GetFloat("x"), rider.inputX);
}

INSTANTIATE_TEST_SUITE_P(Table, BodyAnimSpeed,
                         ::testing::Values(BodySpeedCase{"straight full pedal", 0.0f, 0.9f, 0.5f, -1.0f},
                                           BodySpeedCase{"straight at pedal 0.85", 0.05f, 0.85f, 0.3f, -1.0f},
                                           BodySpeedCase{"straight past top speed", 0.0f, 1.0f, 1.4f, 1.0f},
                                           BodySpeedCase{"steering right by 0.1", 0.1f, 0.9f, 0.5f, 1.0f},
                                           BodySpeedCase{"steering left by 0.1", -0.1f, 0.9f, 0.5f, 1.0f},
                                           BodySpeedCase{"pedal below 0.85", 0.0f, 0.84f, 0.5f, 1.0f},
                                           BodySpeedCase{"standing", 0.0f, 0.9f, 0.0f, 0.0f}),
                         CaseName<BodySpeedCase>);

// The ride is simulated by PlayerSpeed alone, first 10 and then 0, because the right foot's weight
// depends on whether the bike moves. The other goals are checked once, while moving.
TEST_F(HeldBikeTest, TheIkPassPutsHandsFeetAndGazeOnTheirTargets) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    biker_logic_mecanim& rider = Rider(hub);
    engine::Animator& animator = RiderAnimator(hub);
    hub.PlayerSpeed = 10.0f;
    // The right foot's weight changes gradually, so it needs a run of frames before it can be
    // measured.
    Step(30);
    using Goal = engine::AvatarIKGoal;
    EXPECT_EQ(animator.GetIKPosition(Goal::RightHand), rider.IK_rightHandTarget->position());
    EXPECT_EQ(animator.GetIKPosition(Goal::LeftHand), rider.IK_leftHandTarget->position());
    EXPECT_EQ(animator.GetIKPosition(Goal::LeftFoot), rider.IK_leftLegTarget->position());
    EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(Goal::RightHand), Global().ikHandWeight);
    EXPECT_FLOAT_EQ(animator.GetIKRotationWeight(Goal::LeftFoot), rider.ikFootRotWeight);
    // Moving: the right foot's weight rises towards 1.
    EXPECT_GT(animator.GetIKPositionWeight(Goal::RightFoot), 0.3f);
    EXPECT_EQ(rider.lookPoint.Get(), rider.camPoint.Get());
    EXPECT_EQ(animator.lookAt().position, rider.camPoint->position());
    EXPECT_FLOAT_EQ(animator.lookAt().weight, 0.35f);
    // Standing, the right foot lets go of its pedal.
    hub.PlayerSpeed = 0.0f;
    // Taken after the speed is set but before a frame has run, so it still holds the weight
    // reached while moving.
    float before = animator.GetIKPositionWeight(Goal::RightFoot);
    Step(30);
    EXPECT_LT(animator.GetIKPositionWeight(Goal::RightFoot), before);
}

// First some targets are removed and the rest must go on working; then the animator itself is
// removed, and the jump cycle must still run to its end.
TEST_F(HeldBikeTest, MissingTargetsAndAnimatorAreSkippedAndTheAnimatorIsToldOnce) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    biker_logic_mecanim& rider = Rider(hub);
    rider.IK_rightHandTarget.Reset();
    rider.IK_leftLegTarget.Reset();
    rider.lookPoint.Reset();
    engine::Animator& animator = RiderAnimator(hub);
    // The weights are cleared by hand because the start-up frames in HeldBike may already have set
    // them. Afterwards a zero means the goal was skipped, and the left hand rising from zero
    // proves that the pass did run.
    animator.SetLookAtWeight(0.0f);
    animator.SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 0.0f);
    animator.SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 0.0f);
    Step(5);
    EXPECT_FLOAT_EQ(animator.lookAt().weight, 0.0f);
    EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(engine::AvatarIKGoal::RightHand), 0.0f);
    EXPECT_GT(animator.GetIKPositionWeight(engine::AvatarIKGoal::LeftHand), 0.0f);

    // Opened only now, so that the count below covers the part without an animator and nothing
    // from the part before.
    engine::LogCapture log;
    rider.myAnimator.Reset();
    hub.PlayerSpeed = 25.0f;
    Step(10);
    rider.StartTriggerJump(false);
    // The ground flag is played by hand, 40 frames in the air and then contact again, which gives
    // the jump a take-off and a landing to complete.
    SetGround(hub, false);
    Step(40);
    SetGround(hub, true);
    Step(5);
    EXPECT_FALSE(rider.jumpTriggered) << "the jump cycle runs without an animator";
    // The animator is missing for 55 frames and a whole jump, yet only one error may be logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no animator"));
}

// NaN and infinity go in through both inputs and the speed at once, and everything derived from
// them must stay finite: the animator's values, the smoothed input, the moved transforms and the
// pedal rotation.
TEST_F(HeldBikeTest, InputsOrASpeedThatAreNotNumbersNeverReachTheAnimator) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    engine::LogCapture log;
    hub.input->Horizontal = std::numeric_limits<float>::quiet_NaN();
    hub.input->Vertical = std::numeric_limits<float>::infinity();
    hub.PlayerSpeed = std::numeric_limits<float>::quiet_NaN();
    Step(20);
    engine::Animator& animator = RiderAnimator(hub);
    for (const char* name : {"speed", "x", "y", "bodyAnimSpeed"})
        EXPECT_TRUE(std::isfinite(animator.GetFloat(name))) << name;
    // The smoothed input carries over from frame to frame, so a single NaN stored in it would
    // spoil the later frames even after the input recovered.
    EXPECT_TRUE(std::isfinite(Rider(hub).inputX));
    EXPECT_TRUE(Pedals(hub).riderTransform->localPosition().IsFinite());
    EXPECT_TRUE(Pedals(hub).pedalsParent->localRotation().IsFinite());
    EXPECT_TRUE(std::isfinite(hub.bicycleCode->pedalsBodyRotation));
    EXPECT_LE(log.Count(engine::LogLevel::Warning), 2u) << "once per component";
}

}  // namespace
