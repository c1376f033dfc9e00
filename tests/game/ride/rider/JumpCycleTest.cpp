// The rider's jump cycle: the start and its speed threshold, the take-off, the landing
// delay, soft and hard landings, the two events and the remote test switch.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "game/core/remote/FbRemoteConfig.h"
#include "tests/game/ride/rider/RiderTestSupport.h"

namespace {

using namespace ride_test;

// Counts the animator's logged writes to the integer "jump"; a negative value counts them all. A
// cycle that writes 1 at the start and 3 at the landing gives 2 for -1 and 1 for 3. The log holds
// its values as floats, which represent such small integers exactly.
int JumpWrites(const engine::Animator& animator, int value) {
    int n = 0;
    for (const auto& e : animator.log())
        if (e.kind == engine::AnimatorLogEntry::Kind::SetInteger && e.name == "jump" &&
            (value < 0 || e.value == static_cast<float>(value)))
            ++n;
    return n;
}

struct StartCase {
    const char* name;
    float speed;
    // Expected for both the jump flag and the damper override, since the two have to switch
    // together.
    bool starts;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class JumpStart : public HeldBikeTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(JumpStart, NeedsTheMinimumSpeed) {
    const auto& c = GetParam();
    FlatRoad();
    PlayerController& hub = HeldBike();
    // Pins the setting the table is built around, so a changed threshold fails here and not as a
    // puzzling case.
    ASSERT_FLOAT_EQ(Global().minSpeedToTriggerJumpAnim, 20.0f);
    hub.PlayerSpeed = c.speed;
    Rider(hub).StartTriggerJump(false);
    EXPECT_EQ(Rider(hub).jumpTriggered, c.starts);
    EXPECT_EQ(hub.bicycleCode->overrideDamper, c.starts) << "the jump damper from the next step";
    // After a refused start nothing is asserted about these two fields.
    if (c.starts) {
        EXPECT_FLOAT_EQ(Rider(hub).fallDelayTime, 0.5f);
        EXPECT_FLOAT_EQ(Rider(hub).jumpStartSpeed, c.speed);
    }
}

// 19.9 and 20 bracket the threshold, which itself counts as fast enough.
INSTANTIATE_TEST_SUITE_P(Table, JumpStart,
                         ::testing::Values(StartCase{"at 19.9 km/h nothing", 19.9f, false},
                                           StartCase{"at 20 km/h it starts", 20.0f, true},
                                           StartCase{"at 45 km/h it starts", 45.0f, true},
                                           StartCase{"standing nothing", 0.0f, false}),
                         CaseName<StartCase>);

TEST_F(HeldBikeTest, ASecondTriggerDuringAJumpIsIgnored) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    hub.PlayerSpeed = 30.0f;
    biker_logic_mecanim& rider = Rider(hub);
    rider.StartJump(false, 0.5f, true, 0, 0, 0);
    SetGround(hub, false);
    // Three frames in the air get the delay counter running, so a restart by the second call would
    // show as a changed counter.
    Step(3);
    float counter = rider.fallDelayCounter;
    // Each argument that is checked differs from the first call: a longer delay, and pushes
    // switched on with a large force. If any part of the call were accepted, one of the checks
    // below would fail.
    rider.StartJump(true, 2.0f, false, 9000.0f, 0, 0);
    EXPECT_FLOAT_EQ(rider.fallDelayTime, 0.5f);
    EXPECT_FLOAT_EQ(rider.fallDelayCounter, counter);
    EXPECT_FALSE(rider.jumpRoutine().IsRunning()) << "no push either";
}

TEST_F(HeldBikeTest, TheLandingIsTheFirstGroundedFrameAfterTheDelayCountedFromTheTakeOff) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    hub.PlayerSpeed = 30.0f;
    biker_logic_mecanim& rider = Rider(hub);
    int triggered = 0, landed = 0;
    // The events are static and the lambdas capture local counters by reference, so the
    // subscriptions must not outlive this test. Their handles are kept in locals.
    auto a = biker_logic_mecanim::OnJumpTriggered.Subscribe([&] { ++triggered; });
    auto b = biker_logic_mecanim::OnPlayerLanded.Subscribe(
        [&](PlayerController&, engine::Vector3, float) { ++landed; });
    rider.StartJump(false, 0.25f, true, 0, 0, 0);
    // Still on the ground: the delay does not run before the take-off.
    Step(30);
    EXPECT_FLOAT_EQ(rider.fallDelayCounter, 0.0f);
    EXPECT_EQ(triggered, 0);
    // Off the ground for 6 frames, then back on it within the delay: no landing.
    SetGround(hub, false);
    // Six frames at 60 per second are 0.1 s of the 0.25 s delay, so the bike touches down with
    // about nine frames still to run.
    Step(6);
    EXPECT_EQ(triggered, 1);
    SetGround(hub, true);
    // The frame limit turns a landing that never comes into a failed check and not an endless
    // loop.
    for (int frame = 0; frame < 40 && landed == 0; ++frame) {
        // Read before the step, because the frame compares the counter as it stood at its start.
        // The landing is due in the first frame that begins with the delay already over.
        const bool delayOver = rider.fallDelayCounter >= rider.fallDelayTime;
        Step();
        EXPECT_EQ(landed, delayOver ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(rider.jumpTriggered);
    EXPECT_FALSE(rider.canTriggerFall);
    EXPECT_FALSE(hub.bicycleCode->overrideDamper) << "the damper is restored";
    // One more second on the ground shows that neither event is raised again.
    Step(60);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(landed, 1);
}

struct HardCase {
    const char* name;
    int thresholdUlps;  // the threshold's distance from the counter at the landing, in ulps
    // 2 is the soft landing and 3 the hard one; the same number is expected in the animator's
    // "jump" integer.
    int landing;
};

void PrintTo(const HardCase& c, std::ostream* os) { *os << c.name; }

class HardLanding : public HeldBikeTest, public ::testing::WithParamInterface<HardCase> {};

TEST_P(HardLanding, StartsAtTheThreshold) {
    const auto& c = GetParam();
    FlatRoad();
    PlayerController& hub = HeldBike();
    // With version 0 the animator gets no jump writes, and the check of its integer below could
    // not hold.
    FbRemoteConfig::abTestConfig.jump_version = 1;
    // Runs one frame first, so that the delta time read next is a real frame's.
    Step();
    const float dt = engine::Time::deltaTime();
    biker_logic_mecanim& rider = Rider(hub);
    // Sets up a rider about to land without playing a jump: both flags are on and a zero delay is
    // already over, so the next grounded frame lands.
    rider.jumpTriggered = rider.canTriggerFall = true;
    rider.fallDelayCounter = rider.fallDelayTime = 0.0f;
    rider.jumpAnimCounter = 0.5f;
    // The frame adds dt to the counter before comparing.
    float atLanding = 0.5f + dt;
    // The sum above is formed in float like the rider's own, so zero ulps means exact equality,
    // which lands hard. One nextafter step up puts the threshold just out of reach, which lands
    // soft.
    float threshold = atLanding;
    for (int i = 0; i < std::abs(c.thresholdUlps); ++i)
        threshold = std::nextafter(threshold, c.thresholdUlps > 0 ? 10.0f : 0.0f);
    Global().timeInAirForHardFallAnim = threshold;
    Step();
    EXPECT_EQ(rider.lastLanding, c.landing);
    EXPECT_EQ(RiderAnimator(hub).GetInteger("jump"), c.landing);
    EXPECT_FLOAT_EQ(rider.jumpAnimCounter, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, HardLanding,
                         ::testing::Values(HardCase{"equal lands hard", 0, 3},
                                           HardCase{"just above the counter lands soft", 1, 2},
                                           HardCase{"just below the counter lands hard", -1, 3}),
                         CaseName<HardCase>);

TEST_F(HeldBikeTest, TheLandingEventCarriesTheBikeItsPositionAndTheTimeInAir) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    hub.PlayerSpeed = 30.0f;
    biker_logic_mecanim& rider = Rider(hub);
    std::vector<float> times;
    PlayerController* who = nullptr;
    engine::Vector3 where;
    auto s =
        biker_logic_mecanim::OnPlayerLanded.Subscribe([&](PlayerController& h, engine::Vector3 at, float t) {
            who = &h;
            where = at;
            times.push_back(t);
        });
    rider.StartTriggerJump(false);
    SetGround(hub, false);
    Step(45);
    // Read before the touchdown frame, because the landing sets timeInAir back to zero. The event
    // has to carry this value without that last frame added: 45 frames, or 0.75 s.
    const float inAir = rider.timeInAir;
    EXPECT_NEAR(inAir, 45.0f / 60.0f, 1e-4f);
    SetGround(hub, true);
    Step();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_FLOAT_EQ(times[0], inAir);
    EXPECT_EQ(who, &hub);
    EXPECT_EQ(where, hub.playerRigidbody->position());
    EXPECT_FLOAT_EQ(rider.timeInAir, 0.0f);
}

struct VersionCase {
    const char* name;
    int jumpVersion;
    // The expected number of writes to "jump" over the whole cycle. Zero also selects the branch
    // where the animator stays in "Riding".
    int writes;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class JumpVersion : public HeldBikeTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(JumpVersion, DecidesWhetherTheAnimatorSeesTheJumpWhileTheCycleRunsAlike) {
    const auto& c = GetParam();
    FlatRoad();
    PlayerController& hub = HeldBike();
    FbRemoteConfig::abTestConfig.jump_version = c.jumpVersion;
    hub.PlayerSpeed = 30.0f;
    biker_logic_mecanim& rider = Rider(hub);
    engine::Animator& animator = RiderAnimator(hub);
    // Drops whatever was logged while the bike was set up, so that only this jump's writes are
    // counted.
    animator.ClearLog();
    rider.StartTriggerJump(false);
    EXPECT_TRUE(hub.bicycleCode->overrideDamper);
    SetGround(hub, false);
    Step(60);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, c.writes ? "JumpStart" : "Riding");
    SetGround(hub, true);
    Step(2);
    EXPECT_FALSE(rider.jumpTriggered);
    EXPECT_FALSE(hub.bicycleCode->overrideDamper);
    // The rider still rates the landing as hard after a second in the air, even in the version
    // where the animator is not told.
    EXPECT_EQ(rider.lastLanding, biker_logic_mecanim::kHardLanding);
    EXPECT_EQ(JumpWrites(animator, -1), c.writes);
    if (c.writes) {
        // The two writes are the start, 1, and the hard landing, 3.
        EXPECT_EQ(JumpWrites(animator, 1), 1);
        EXPECT_EQ(JumpWrites(animator, 3), 1);
        EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "HardLanding");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, JumpVersion,
                         ::testing::Values(VersionCase{"shipped version 0", 0, 0},
                                           VersionCase{"version 1", 1, 2}, VersionCase{"version 2", 2, 2}),
                         CaseName<VersionCase>);

TEST_F(HeldBikeTest, AJumpThatNeverLeavesTheGroundStaysStartedAndBlocksTheNext) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    hub.PlayerSpeed = 30.0f;
    biker_logic_mecanim& rider = Rider(hub);
    rider.StartJump(false, 0.5f, true, 0, 0, 0);
    // Ten seconds on the ground are far more than the 0.5 s delay, yet the jump does not end,
    // because the delay waits for a take-off.
    Step(600);
    EXPECT_TRUE(rider.jumpTriggered);
    EXPECT_TRUE(hub.bicycleCode->overrideDamper) << "the jump damper stays";
    rider.StartJump(false, 3.0f, true, 0, 0, 0);
    EXPECT_FLOAT_EQ(rider.fallDelayTime, 0.5f) << "no new jump";
    // A take-off and a landing end it.
    SetGround(hub, false);
    Step(10);
    SetGround(hub, true);
    // Ten frames in the air and forty on the ground make about 0.83 s since the take-off. The 0.5
    // s delay therefore ends on the ground, within these steps.
    Step(40);
    EXPECT_FALSE(rider.jumpTriggered);
    EXPECT_FALSE(hub.bicycleCode->overrideDamper);
}

}  // namespace
