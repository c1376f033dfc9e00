// The jump event's ride on the test clock: the countdown's ticks, the run-up's samples, the
// crate a landing wins, the landing itself and the attempts that cannot land.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Preferences.h"
#include "game/backend/loader/Loader.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/data/PrefKeys.h"
#include "game/duel/jumpevent/EventTutorialPopup.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/lootbox/OpenLootboxController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "tests/game/duel/jumpevent/JumpRideTestSupport.h"

namespace {

using namespace jump_test;
using QEL::Firebase::Prefs;

// Reads the multiplier back from the shared player configuration rather than from the controller,
// so a test can tell that a sample also reached the value the rider code sees.
float Multiplier() { return PlayerParameters::GetConfig(true)->maxSpeedMultiplier; }

// ---- the countdown

class JumpCountdown : public JumpRideTest {};

// Follows the whole start on the real-time clock: 0.1 s of intro and one second give the first
// tick at about 1.1 s, the ticks then come a second apart, and the run-up opens a second after the
// fourth, at about 5.1 s.
TEST_F(JumpCountdown, TicksOneRealSecondApartAndTheRunUpOneSecondAfterTheLast) {
    EventTutorialPopup::canShowTutorial(false);
    std::vector<int> ticks;
    std::vector<double> at;
    auto sub = NetworkClientActions::OnUpdateGameStartTimer().Subscribe([&](int tick) {
        ticks.push_back(tick);
        at.push_back(engine::Time::realtimeSinceStartup());
    });
    EventJumpQteController& c = MakeController();
    engine::LogCapture log;  // the clips of this scene are missing: the intro waits 0.1 s
    const double start = engine::Time::realtimeSinceStartup();
    double finished = -1.0;
    // The bound is 480 frames, 8 s at 60 frames a second, well over the 5.1 s expected. A
    // countdown that never ends therefore fails the checks below instead of hanging the run. The
    // negative start value of finished means "not yet" and ends the loop on the first frame that
    // sets it.
    for (int frame = 0; frame < 60 * 8 && finished < 0.0; ++frame) {
        Step();
        if (c.countdownFinished) finished = engine::Time::realtimeSinceStartup();
    }
    // This has to be an ASSERT: the checks below index at[0] and at[3], which exist only when four
    // ticks came.
    ASSERT_EQ(ticks, (std::vector<int>{4, 3, 2, 1}));
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(at[0] - start, 1.1, 3 * frame) << "after the intro";
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 1.0, frame) << i;
    EXPECT_NEAR(finished - at[3], 1.0, frame);
    EXPECT_TRUE(c.rideSweetSpotBar->gameObject().activeSelf());
}

// Shows that the countdown is held by the tutorial and not merely slow: three seconds pass without
// a tick, then hiding the menu releases it. The 310 frames that follow, about 5.2 s, leave room
// for four ticks a second apart and the closing second.
TEST_F(JumpCountdown, WaitsForTheTutorialWhileItShows) {
    EventJumpQteController& c = MakeController();
    MenuBase* tutorial = nullptr;
    {
        engine::Engine::ConstructionScope scope(engine());
        tutorial = engine::ui::CreateCanvas("EventTutorialPopup").gameObject().AddComponent<MenuBase>();
    }
    // The handle is given before the first Step, so the countdown finds a showing tutorial from
    // its first frame on.
    c.tutorialMenu = engine::Handle<MenuBase>(tutorial);
    int ticks = 0;
    auto sub = NetworkClientActions::OnUpdateGameStartTimer().Subscribe([&](int) { ++ticks; });
    Step(60 * 3);
    EXPECT_TRUE(tutorial->isActive());
    EXPECT_EQ(ticks, 0);
    tutorial->Hide();
    Step(60 * 5 + 10);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(c.countdownFinished);
}

// ---- sampling

struct SampleCase {
    const char* name;
    // Number of samples the run-up is divided into; zero or a negative number takes none.
    int qteSteps;
    // Quality the slider reports at each sample, from 0 at the lowest to 1 for a perfect one.
    float u;
    // Samples taken before the jump (the run-up stops there).
    int stopAfter;
    // Expected top speed multiplier. It runs from 0.5 to 1 and is 0.5 + 0.5 * jumpValue: a jump
    // value of 0.5 gives 0.75.
    float multiplier;
    // Expected share of a perfect run-up, counted over the full number of steps. Five perfect
    // samples out of ten give 0.5, so an early jump loses the samples it skipped. At quality 0 it
    // is still 0.01.
    float jumpValue;
};

class JumpSampling : public JumpRideTest, public testing::WithParamInterface<SampleCase> {};

// Calls the sampling step by hand along an imagined run-up, with no physics and no frames, so the
// result depends just on the distance, the step count and the slider's quality.
TEST_P(JumpSampling, TheSamplesRaiseTheTopSpeedAndTheJump) {
    const SampleCase& c = GetParam();
    EventJumpQteController& ride = MakeController();
    ride.jumpEventSO->qteSteps = c.qteSteps;
    ride.maxDistanceToJump = 110.0f;
    SweetSpotBar& slider = *ride.rideSweetSpotBar;
    // The slider is not running: its quality is this case's.
    slider.valueFromUpperBar = c.u;
    int taken = 0;
    // Moves from 110 m to the lip in 0.5 m steps, finer than the sample spacing of any case here,
    // since one call takes at most one sample. A case with stopAfter 99 is ended by the distance,
    // JumpAfterFive by its fifth sample.
    for (float left = 110.0f; left >= 0.0f && taken < c.stopAfter; left -= 0.5f) {
        ride.currentDistanceToJump = left;
        const int before = ride.calculateSpeedStep;
        ride.UpdateMaxSpeedMultiplier();
        // The step counter goes up by one for each sample, so its change over a call tells whether
        // that call took one.
        taken += ride.calculateSpeedStep - before;
        ASSERT_TRUE(std::isfinite(ride.maxSpeedMultiplier));
        ASSERT_GE(ride.maxSpeedMultiplier, 0.5f);
        ASSERT_LE(ride.maxSpeedMultiplier, 1.0f);
    }
    // The clamp to zero covers the negative step count: std::max(-3, 0) expects no samples, not
    // minus three.
    EXPECT_EQ(taken, std::min(c.stopAfter, std::max(c.qteSteps, 0)));
    EXPECT_EQ(ride.maxSpeedMultiplier, c.multiplier);
    EXPECT_EQ(Multiplier(), c.multiplier) << "written into the rider statistics";
    EXPECT_NEAR(ride.jumpQteValue, c.jumpValue, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpSampling,
                         testing::Values(SampleCase{"TenPerfect", 10, 1.0f, 99, 1.0f, 1.0f},
                                         SampleCase{"SevenPerfect", 7, 1.0f, 99, 1.0f, 1.0f},
                                         SampleCase{"TenAtTheLowest", 10, 0.0f, 99, 0.5f + 0.5f * 0.01f,
                                                    0.01f},
                                         SampleCase{"JumpAfterFive", 10, 1.0f, 5, 0.75f, 0.5f},
                                         SampleCase{"NoSteps", 0, 1.0f, 99, 0.5f, 0.0f},
                                         SampleCase{"NegativeSteps", -3, 1.0f, 99, 0.5f, 0.0f}),
                         [](const testing::TestParamInfo<SampleCase>& info) { return info.param.name; });

// Pins down the boundaries. Ten samples split 110 m into eleven segments of 10 m, the counter
// starts at 1, and a sample needs the bike to be past its mark: at 100 m left it stands exactly on
// the first one and the counter stays at 1.
TEST_F(JumpSampling, SamplesFallAtTheStepsOfTheRunUpOneAFrame) {
    EventJumpQteController& ride = MakeController();
    ride.maxDistanceToJump = 110.0f;  // ten steps: a sample every 10 m
    ride.rideSweetSpotBar->valueFromUpperBar = 1.0f;
    ride.currentDistanceToJump = 100.0f;  // exactly one step: not beyond it
    ride.UpdateMaxSpeedMultiplier();
    EXPECT_EQ(ride.calculateSpeedStep, 1);
    ride.currentDistanceToJump = 55.0f;  // beyond four steps at once
    ride.UpdateMaxSpeedMultiplier();
    EXPECT_EQ(ride.calculateSpeedStep, 2) << "one sample a call";
    ride.UpdateMaxSpeedMultiplier();
    EXPECT_EQ(ride.calculateSpeedStep, 3);
    ride.currentDistanceToJump = 0.0f;  // the lip: the last segment has no sample
    // Far more calls than there are samples left. The counter goes from 3 to 11, which makes ten
    // samples in all, and the remaining calls must leave it there.
    for (int i = 0; i < 20; ++i) ride.UpdateMaxSpeedMultiplier();
    EXPECT_EQ(ride.calculateSpeedStep, 11);
}

// ---- the crate

struct CrateCase {
    const char* name;
    float distance;
    // Global indices received (this difficulty's crates are 4 to 7).
    std::vector<std::int32_t> received;
    // Index of the crate within this difficulty, or -1 for none; the received list counts across
    // difficulties, so crate 1 here is entry 5 there.
    int won;
};

class JumpCrate : public JumpRideTest, public testing::WithParamInterface<CrateCase> {};

// A threshold must be exceeded, not just reached: 30 m wins nothing, 30.01 m wins crate 0. In
// SecondReceivedBeyondTwo, 45 m passes the first two thresholds, but entry 5 marks crate 1 as
// received and the win falls back to crate 0. Entries missing from a short or empty list count as
// not received.
TEST_P(JumpCrate, TheFarthestCrateStillToWinWhoseThresholdIsPassed) {
    const CrateCase& c = GetParam();
    Prefs::data->jumpEventBoxesReceived = c.received;
    EventJumpQteController& ride = MakeController();
    ride.CheckIfWonAnyBox(c.distance, {0.0f, 0.0f, 100.0f + c.distance});
    EXPECT_EQ(ride.lootboxId, c.won);
    Deliver();
    // A claim goes to the backend exactly when a crate was won, so a landing without one must make
    // no call at all.
    EXPECT_EQ(LandingCalls(), c.won < 0 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpCrate,
                         testing::Values(CrateCase{"EqualToAThreshold", 30.0f, {}, -1},
                                         CrateCase{"JustPastTheFirst", 30.01f, {}, 0},
                                         CrateCase{"EqualToTheSecond", 40.0f, {}, 0},
                                         CrateCase{"BeyondAll", 75.0f, {}, 3},
                                         CrateCase{"SecondReceivedBeyondTwo", 45.0f, {0, 0, 0, 0, 0, 1}, 0},
                                         CrateCase{"OtherDifficultysReceived", 45.0f, {1, 1, 1, 1}, 1},
                                         CrateCase{"AllReceived", 75.0f, {0, 0, 0, 0, 1, 1, 1, 1}, -1},
                                         CrateCase{"Crash", 0.0f, {}, -1}),
                         [](const testing::TestParamInfo<CrateCase>& info) { return info.param.name; });

// Looks for the fields in the JSON text that was sent. 45.5 has an exact binary form, so it can be
// searched for as written.
TEST_F(JumpCrate, AWonCrateIsClaimedWithTheDistanceAndTheDifficulty) {
    EventJumpQteController& ride = MakeController();
    ride.CheckIfWonAnyBox(45.5f, {});
    Deliver();
    const auto calls = rig->backend->CallsTo("OnPlayerLandedInJumpEvent");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_TRUE(calls[0].payload);
    EXPECT_NE(calls[0].payload->find("\"distance\":45.5"), std::string::npos) << *calls[0].payload;
    EXPECT_NE(calls[0].payload->find("\"difficultyId\":1"), std::string::npos) << *calls[0].payload;
}

// A broken reply must not cost the player what is already stored: the best set beforehand stays,
// the profile is not replaced, and the ride still goes back to the menu instead of waiting for a
// reveal.
TEST_F(JumpCrate, AReplyThatDoesNotParseKeepsTheBestAndLeavesTheCrateUnclaimed) {
    rig->backend->On("OnPlayerLandedInJumpEvent").Raw("{ not a reply");
    const auto profile = Prefs::data;
    EventJumpQteController::SetPersonalBest(45.5f, 1);
    EventJumpQteController& ride = MakeController();
    Step();
    ride.CheckIfWonAnyBox(45.5f, {});
    Deliver();
    Step(2);
    EXPECT_EQ(Prefs::data, profile);
    EXPECT_TRUE(Prefs::data->jumpEventBoxesReceived.empty());
    EXPECT_EQ(EventJumpQteController::GetPersonalBest(1), 45.5f);
    EXPECT_TRUE(Loader::OnSceneLoaded) << "on the way back to the menu";
}

// The order matters here: the profile from the reply is in place as soon as the call is delivered,
// the reveal opens after the delay, and the scene change is asked for only once the reveal is
// hidden. The reply marks entry 5, which is crate 1 of this difficulty, the one 45.5 m wins.
TEST_F(JumpCrate, AGrantedCrateInstallsTheProfileAndTheRevealLeadsBack) {
    rig->backend->On("OnPlayerLandedInJumpEvent")
        .Reply(R"({"userData":{"soft":900,"maxChampionship":2,"jumpEventBoxesReceived":[0,0,0,0,0,1]},)"
               R"("reward":{"box_name":"crate_1","soft":400}})");
    OpenLootboxController* reveal = nullptr;
    {
        engine::Engine::ConstructionScope scope(engine());
        reveal = engine::ui::CreateCanvas("OpenLootbox").gameObject().AddComponent<OpenLootboxController>();
    }
    EventJumpQteController& ride = MakeController();
    Step();
    ride.CheckIfWonAnyBox(45.5f, {});
    Deliver();
    EXPECT_EQ(Prefs::data->soft, 900.0f);
    EXPECT_FALSE(reveal->isActive());
    Step(60 + 5);  // the won-crate delay; the missing clip adds nothing
    ASSERT_TRUE(reveal->isActive());
    EXPECT_EQ(reveal->reward.box_name, "crate_1");
    EXPECT_FALSE(ride.playerObject) << "the bike goes when the reveal opens";
    EXPECT_FALSE(Loader::OnSceneLoaded);
    reveal->Hide();
    EXPECT_TRUE(Loader::OnSceneLoaded);
}

// ---- the landing

class JumpLanding : public JumpRideTest {
protected:
    // The bike spawned and fast enough to jump, the countdown left running.
    EventJumpQteController& Ready() {
        EventJumpQteController& ride = MakeController();
        // The controller spawns the bike, so frames have to run before playerObject can be
        // searched for its PlayerController.
        Step(2);
        hub = ride.playerObject->GetComponentInChildren<PlayerController>(true);
        hub->bicycleCode->SetEnabled(false);
        hub->PlayerSpeed = 40.0f;
        return ride;
    }
    // Raises the rider's static landing event with the test's own bike as the source. The lip lies
    // at z = 100 in this scene, so a landing at z = 145.5 is a jump of 45.5 m.
    void Land(engine::Vector3 at) { biker_logic_mecanim::OnPlayerLanded.Raise(*hub, at, 2.0f); }
    // Null until Ready() has run; Land() dereferences it, so Ready() comes first in each test.
    PlayerController* hub = nullptr;
};

// Walks through the guards in order: a landing before the lip is ignored, the lip arms the jump, a
// tap in the air makes the landing count, and the first landing closes the ride. The later one at
// z = 190 would be 90 m, yet it changes neither the distance nor the number of notifications and
// claims.
TEST_F(JumpLanding, ATappedLandingCountsOnceAndOnlyAfterTheJump) {
    EventJumpQteController& ride = Ready();
    int landed = 0;
    ride.OnPlayerLanded.AddListener([&] { ++landed; });
    Land({0.0f, 1.0f, 150.0f});
    EXPECT_FALSE(ride.playerLanded) << "a landing before the jump is not this one";
    ride.OnRampLip();
    ASSERT_TRUE(ride.jumpTriggered);
    ride.OnInAir();
    ride.landQte->OnButtonClick();
    EXPECT_TRUE(ride.landQteClicked);
    Land({0.0f, 1.0f, 145.5f});
    EXPECT_TRUE(ride.playerLanded);
    EXPECT_FLOAT_EQ(ride.distance, 45.5f);
    EXPECT_FLOAT_EQ(EventJumpQteController::GetPersonalBest(1), 45.5f);
    EXPECT_EQ(ride.lootboxId, 1);
    Land({0.0f, 1.0f, 190.0f});
    EXPECT_EQ(landed, 1);
    EXPECT_FLOAT_EQ(ride.distance, 45.5f);
    Deliver();
    EXPECT_EQ(LandingCalls(), 1u);
}

// The touchdown at z = 170 would be 70 m, enough for a crate and a new best. Without the tap it
// counts as 0, so the earlier best of 20 stays, nothing is claimed and the ride returns to the
// menu.
TEST_F(JumpLanding, NoTapIsACrashThatKeepsNoBest) {
    EventJumpQteController& ride = Ready();
    EventJumpQteController::SetPersonalBest(20.0f, 1);
    ride.OnRampLip();
    Land({0.0f, 1.0f, 170.0f});
    EXPECT_TRUE(ride.playerLanded);
    EXPECT_EQ(ride.distance, 0.0f);
    EXPECT_EQ(EventJumpQteController::GetPersonalBest(1), 20.0f);
    EXPECT_TRUE(ride.eventFailVignette->activeSelf());
    EXPECT_TRUE(hub->bikeAnim->ragdollLaunched);
    EXPECT_EQ(ride.lootboxId, -1);
    Deliver();
    EXPECT_EQ(LandingCalls(), 0u);
    EXPECT_TRUE(Loader::OnSceneLoaded);
}

// The tap is made, so the bad coordinate alone decides. A NaN would spread into the distance and
// make later comparisons with it false; the result must be 0, with no best written under the key
// and no claim sent.
TEST_F(JumpLanding, ATouchdownThatIsNoPlaceIsNeverStored) {
    EventJumpQteController& ride = Ready();
    ride.OnRampLip();
    ride.OnInAir();
    ride.landQte->OnButtonClick();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Land({nan, 1.0f, 150.0f});
    EXPECT_EQ(ride.distance, 0.0f);
    EXPECT_EQ(engine::Preferences::HasKey(PrefKeys::JumpEventBest(1)), false);
    Deliver();
    EXPECT_EQ(LandingCalls(), 0u);
}

struct EndCase {
    const char* name;
    float speed;
    float maxTimeInAir;
};

class JumpWithoutLanding : public JumpLanding, public testing::WithParamInterface<EndCase> {};

// The tap is made in both cases, so the crash comes from the missing landing and not from a missed
// button. A ride that gets no landing event must still end, or the player would stay in the scene.
TEST_P(JumpWithoutLanding, EndsAsACrashAndGoesBack) {
    const EndCase& c = GetParam();
    EventJumpQteController& ride = Ready();
    ride.maxTimeInAir = c.maxTimeInAir;
    hub->PlayerSpeed = c.speed;
    // The rider looks for a landing only 1 s after the jump: none comes before the bound.
    ride.OnRampLip();
    ride.OnInAir();
    ride.landQte->OnButtonClick();
    // Runs just past the time limit: 0.5 s gives 35 frames and 15 s gives 905.
    Step(static_cast<int>(c.maxTimeInAir * 60.0f) + 5);
    EXPECT_TRUE(ride.playerLanded);
    EXPECT_EQ(ride.distance, 0.0f);
    EXPECT_EQ(EventJumpQteController::GetPersonalBest(1), 0.0f);
    EXPECT_TRUE(ride.eventFailVignette->activeSelf());
    Deliver();
    EXPECT_EQ(LandingCalls(), 0u);
    EXPECT_TRUE(Loader::OnSceneLoaded) << "back to the menu";
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpWithoutLanding,
                         testing::Values(EndCase{"TooSlowAtTheLip", 5.0f, 15.0f},
                                         EndCase{"NoLandingInTime", 40.0f, 0.5f}),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// ---- the run-up on a flat road

TEST_F(JumpCountdown, AfterTheCountdownTheBikeRidesAtTheAutomaticThrottleAndIsSampled) {
    EventTutorialPopup::canShowTutorial(false);
    EventJumpQteController& ride = MakeController();
    // Six seconds cover the countdown of about 5.1 s, so the bike is already under way when the
    // checks begin.
    Step(60 * 6);
    ASSERT_TRUE(ride.countdownFinished);
    PlayerController* hub = PlayerController::Instance.Get();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub, ride.playerObject->GetComponentInChildren<PlayerController>(true))
        << "the spawned bike rides";
    // The counter starts at 1, so a value above 3 means three samples. The limit of 1800 frames
    // stops the loop if the bike never gets that far.
    for (int frame = 0; frame < 60 * 30 && ride.calculateSpeedStep <= 3; ++frame) Step();
    EXPECT_GT(ride.calculateSpeedStep, 3) << "three samples within 30 s";
    EXPECT_EQ(PlayerInput::instance->Vertical, 0.9f);
    EXPECT_FALSE(PlayerInput::instance->rearBrakeOn);
    EXPECT_LT(ride.currentDistanceToJump, ride.maxDistanceToJump);
    EXPECT_GE(ride.maxSpeedMultiplier, 0.5f);
    EXPECT_LE(ride.maxSpeedMultiplier, 1.0f);
    EXPECT_NEAR(hub->GetPlayerRigidbody()->rotation().eulerAngles().y, ride.yRotationLock, 0.5f)
        << "heading held";
}

}  // namespace
