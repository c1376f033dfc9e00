/*
 * Plays recorded opponent rides on duel bikes and checks the inputs, target poses, finish, race
 * time and the catch-up after lost focus. A recording goes through the JSON reader to the duel
 * controller before the bike that plays it is made. The zero clock tick then arms the race time,
 * the start event lets the replay run, and most tests advance it by hand in steps of 0.02 s. Other
 * tests raise match events or run physics to see which bikes react.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/core/data/RecordingReader.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/tutorial/MainTutorialController.h"
#include "game/ride/rider/BikerTextureSetter.h"
#include "game/ride/track/BikePathController.h"
#include "game/ride/track/GameController.h"
#include "tests/game/duel/DuelTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

// An entry holds the whole input state, not a difference. A control left at its default here is
// therefore released when the entry takes effect.
PlayerInputDataTime Change(float time, float v, float h = 0.0f, int rb = 0, int r = 0) {
    PlayerInputData input;
    input.v = v;
    input.h = h;
    input.rb = rb;
    input.r = r;
    return PlayerInputDataTime(input, time);
}

// The seven strings are position x, y, z and then rotation x, y, z, w, here with no rotation. The
// tests pass the pose's index as x, so a bike's target x tells which pose was chosen.
PlayerPosAndRot PoseAt(float x) {
    PlayerPosAndRot pose;
    pose.d = {engine::NumberFormat::ToString(x, "0.##"), "1", "0", "0", "0", "0", "1"};
    return pose;
}

class ReplayTest : public duel_test::DuelTest {
protected:
    // The opponent's recording, handed to the duel controller as the reader hands it out.
    void Recording(std::vector<PlayerInputDataTime> inputs, int poses) {
        BotRecordingData ride(4, 1, 300);
        ride.inputData = std::move(inputs);
        for (int i = 0; i < poses; ++i) ride.AddPlayerPos(PoseAt(static_cast<float>(i)));
        // Going through JSON and the reader means the tests replay the entries as they come out of
        // a stored recording, and a refused one fails with the reader's reason.
        auto read = RecordingReader::Read(engine::JsonUtility::ToJson(ride), RecordingReader::Request{1, 4});
        ASSERT_TRUE(read.ride) << read.reason;
        controller->botData = std::move(read.ride);
    }

    // Calls the two halves of a replay step directly, so a test knows exactly how many steps have
    // run without the engine's frames adding more.
    void Replay(PlayerData& bot, int steps) {
        for (int i = 0; i < steps; ++i) {
            bot.ReplayStep();
            bot.PullTowardsTarget();
        }
    }
};

TEST_F(ReplayTest, InitializeGivesTheLookTheNameAndReadsTheEntries) {
    Recording({Change(0.0f, 0.5f)}, 0);
    for (bool own : {true, false}) {
        PlayerController& hub =
            content::SpawnBike({own ? 0.0f : 5.0f, 1.0f, 0.0f}, engine::Quaternion::identity());
        auto* identity = hub.gameObject().GetComponent<NetworkIdentity>();
        identity->isControlling = own;
        auto* look = hub.gameObject().AddComponent<BikerTextureSetter>();
        auto* label = engine::GameObject::Create("Name").AddComponent<engine::Text>();
        auto* record = hub.gameObject().GetComponent<PlayerData>();
        // The identity, look and label must be in place before Initialize, which passes the look
        // and the name on to them.
        record->networkIdentity = identity;
        record->bikerTextureSetter = look;
        record->playerName = label;
        record->Initialize(Player(own ? "me" : "bot", "Rival", own ? 0 : 1), !own);
        EXPECT_EQ(record->isControling, own);
        EXPECT_EQ(record->isBot, !own);
        EXPECT_EQ(look->ownLook, own);
        // Both bikes are given the name "Rival", so "You" can only come from the bike being the
        // player's own.
        EXPECT_EQ(label->text(), own ? "You" : "Rival");
        EXPECT_EQ(record->info.spawnPoint, own ? 0 : 1);
    }
}

TEST_F(ReplayTest, AppliesEachEntryFromItsTimeOn) {
    Recording({Change(0.0f, 0.5f), Change(1.5f, 1.0f, 0.25f), Change(3.0f, 0.0f, 0.0f, 1)}, 0);
    PlayerData& bot = DuelBike(false);
    PlayerInput& input = *bot.playerInput;
    // The first entry is due at time 0, so only the missing start holds it back in these ten
    // steps.
    Replay(bot, 10);
    EXPECT_EQ(input.Vertical, 0.0f) << "nothing before the race start";

    bot.GameStarted();
    // A step looks up its entry before the time advances: the first reads 0, the 71st reads 1.40
    // and the 81st 1.60. That is why the entry at 1.5 shows only after the third call.
    Replay(bot, 1);
    EXPECT_EQ(input.Vertical, 0.5f);
    Replay(bot, 70);  // replay time 1.40
    EXPECT_EQ(input.Vertical, 0.5f);
    Replay(bot, 10);  // 1.60
    EXPECT_EQ(input.Vertical, 1.0f);
    EXPECT_EQ(input.Horizontal, 0.25f);
    EXPECT_FALSE(input.rearBrakeOn);
    Replay(bot, 80);  // 3.20
    EXPECT_TRUE(input.rearBrakeOn);
    EXPECT_EQ(input.Vertical, 0.0f);
    EXPECT_FALSE(bot.data.isFinished) << "a recording without poses ends only at the finish line";
}

TEST_F(ReplayTest, ARestartEntryRestartsTheBikeInEveryStepItIsInEffect) {
    Recording({Change(0.0f, 1.0f, 0.0f, 0, 1), Change(1.0f, 1.0f)}, 0);
    PlayerData& bot = DuelBike(false);
    bot.GameStarted();
    // These 40 steps read times 0 to 0.78, all within the restart entry. Clearing the flag each
    // time proves that every step sets it anew.
    for (int i = 0; i < 40; ++i) {
        bot.playerInput->restartBike = false;  // the physics carries the restart out
        Replay(bot, 1);
        EXPECT_TRUE(bot.playerInput->restartBike) << i;
    }
    bot.playerInput->restartBike = false;
    // The steps from 0.80 to 0.98 still raise the flag. It ends up false only because the entry at
    // 1.0 writes its own zero over it.
    Replay(bot, 20);
    EXPECT_FALSE(bot.playerInput->restartBike);
}

TEST_F(ReplayTest, ARestartEntryAsksTheTrackOnceWhenItComesIntoEffect) {
    Recording({Change(0.0f, 1.0f), Change(0.5f, 1.0f, 0.0f, 0, 1), Change(1.0f, 1.0f)}, 0);
    auto* track = engine::GameObject::Create("GameController").AddComponent<GameController>();
    track->splinePoints = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f}};
    // From z 11 the nearest of the track points at z 0, 10 and 20 is the middle one. The offsets
    // in x and y make the move to the point visible on every axis.
    PlayerData& bot = DuelBike(false, {3.0f, 1.0f, 11.0f});
    bot.playerController->bikePathController->passedPoint = -1;
    bot.GameStarted();
    Replay(bot, 28);  // past 0.50: the restart entry came into effect
    EXPECT_EQ(bot.rb->position(), engine::Vector3(0.0f, 0.0f, 10.0f)) << "put back at the nearest point";
    // Moving the bike off the point again would reveal a second request, as it would be put back.
    // The five steps read up to about 0.64, before the next entry at 1.0.
    bot.rb->SetPosition({3.0f, 1.0f, 11.0f});
    Replay(bot, 5);  // still in effect: the track is not asked again
    EXPECT_EQ(bot.rb->position(), engine::Vector3(3.0f, 1.0f, 11.0f));
}

TEST_F(ReplayTest, PosesAreTargetsEverySecondStepAndTheLastEndsTheRide) {
    Recording({Change(0.0f, 1.0f)}, 5);
    PlayerData& bot = DuelBike(false);
    controller->gameTime = 12.5f;
    // The zero tick has to come before the start, or the race time checked below would stay at 0.
    bot.GameTimerTick(0.0f);
    bot.GameStarted();
    // Poses are taken in steps 3, 5, 7 and 9, giving targets 0, 1, 2 and 3. Two steps are
    // therefore too few for a first target.
    Replay(bot, 2);
    EXPECT_FALSE(bot.canUpdatePos);
    Replay(bot, 1);
    ASSERT_TRUE(bot.canUpdatePos);
    EXPECT_EQ(bot.destinationPos.x, 0.0f);
    EXPECT_EQ(bot.currentPosIndex, 1);
    Replay(bot, 2);
    EXPECT_EQ(bot.destinationPos.x, 1.0f);
    Replay(bot, 4);  // step 9 targets pose 3 and reaches the last index
    EXPECT_EQ(bot.destinationPos.x, 3.0f);
    EXPECT_EQ(bot.currentPosIndex, 4);
    // The ride ends when the index reaches 4, the last of five poses, while the target is still
    // pose 3.
    EXPECT_TRUE(bot.data.isFinished);
    EXPECT_FALSE(MatchFinishedPopup::BotTime().has_value());
    const float score = bot.botScore;
    EXPECT_NEAR(score, 9 * 0.02f, 1e-5f);

    // The finish was set during step 9, but the time is handed over and the brake applied in the
    // step after it. The brake and zero throttle replace the entry still in effect, which asks for
    // full throttle.
    Replay(bot, 1);
    EXPECT_EQ(MatchFinishedPopup::BotTime(), std::optional<std::string>("12.5"));
    EXPECT_TRUE(bot.botTimeSaved);
    EXPECT_TRUE(bot.playerInput->rearBrakeOn);
    EXPECT_EQ(bot.playerInput->Vertical, 0.0f);
    // A changed clock would show up as "20" if the time were handed over a second time.
    controller->gameTime = 20.0f;
    const engine::Vector3 before = bot.rb->position();
    Replay(bot, 5);
    EXPECT_EQ(MatchFinishedPopup::BotTime(), std::optional<std::string>("12.5")) << "handed over once";
    EXPECT_EQ(bot.botScore, score) << "the race time stops with the ride";
    EXPECT_NE(bot.rb->position().x, before.x) << "the pull goes on";
}

// Each pull covers 0.033 of the remaining distance: x goes from 0 to 0.33 on the way to 10, y from
// 1 to 1.033 on the way to 2, and z from 0 to -0.66 on the way to -20.
TEST_F(ReplayTest, ThePullMovesTheBodyAThirtiethOfTheWayToTheTarget) {
    PlayerData& bot = DuelBike(false);
    bot.rb->SetPosition({0.0f, 1.0f, 0.0f});
    bot.rb->SetRotation(engine::Quaternion::identity());
    PlayerPosAndRot pose;
    pose.d = {"10", "2", "-20", "0", "0.71", "0", "0.71"};
    bot.SetDestinationPosAndRot(pose);
    bot.PullTowardsTarget();
    EXPECT_NEAR(bot.rb->position().x, 0.33f, 1e-5f);
    EXPECT_NEAR(bot.rb->position().y, 1.033f, 1e-5f);
    EXPECT_NEAR(bot.rb->position().z, -0.66f, 1e-5f);
    const engine::Quaternion q = bot.rb->rotation();
    // The expected value starts from GetRot, so whatever it does with the not quite unit length of
    // 0.71 and 0.71 counts on both sides.
    const engine::Quaternion expected =
        engine::Quaternion::LerpUnclamped(engine::Quaternion::identity(), pose.GetRot(), 0.033f);
    EXPECT_NEAR(q.y, expected.y, 1e-5f);
    EXPECT_NEAR(q.w, expected.w, 1e-5f);

    // The player's own bike takes no target from its physics step, so nothing pulls it.
    PlayerData& own = DuelBike(true, {5.0f, 1.0f, 0.0f});
    own.FixedUpdate();
    EXPECT_FALSE(own.canUpdatePos);
}

// The clock's zero tick comes right after the spawns, before the bikes' components start:
// a bike spawned then counts the opponent's race time, one that missed it would not.
TEST_F(ReplayTest, TheRaceTimeCountsFromTheTrackLoadTickRightAfterTheSpawn) {
    Recording({Change(0.0f, 1.0f)}, 0);
    PlayerData& counted = DuelBike(false);
    NetworkClientActions::OnUpdateGameTimer().Raise(0.0f);
    // Made after the zero tick, this bike hears only the tick at 1.0, which does not start its
    // race time.
    PlayerData& late = DuelBike(false, {5.0f, 1.0f, 0.0f});
    NetworkClientActions::OnUpdateGameTimer().Raise(1.0f);
    NetworkClientActions::OnGameStateChanged().Raise(GameState::GameStarted);
    for (PlayerData* bot : {&counted, &late}) {
        EXPECT_TRUE(bot->canUpdateInput);
        Replay(*bot, 50);
        // Without poses the recording cannot end the ride, so the flag is set by hand. The 50
        // steps give 1.0 s, and the step after the finish must not add another 0.02.
        bot->data.isFinished = true;  // the finish line
        Replay(*bot, 1);
    }
    EXPECT_NEAR(counted.botScore, 1.0f, 1e-4f);
    EXPECT_EQ(late.botScore, 0.0f);
}

TEST_F(ReplayTest, ADestroyedBikeHearsNoMoreMatchEvents) {
    Recording({Change(0.0f, 1.0f)}, 0);
    PlayerData& bot = DuelBike(false);
    PlayerData& own = DuelBike(true, {5.0f, 1.0f, 0.0f});
    engine::Destroy(&bot.gameObject());
    engine::Destroy(&own.gameObject());
    // Destroy takes effect with the frame, so a step has to run before the events are raised.
    // Neither bike reference may be used after it.
    Step();
    NetworkClientActions::OnUpdateGameTimer().Raise(0.0f);
    NetworkClientActions::OnGameStateChanged().Raise(GameState::GameStarted);
    MatchFinishedPopup::OnSendBotData.Raise(true);
    RecordingData update;
    update.id = "bot";
    // There is nothing to compare: the test passes if none of the events reaches a record that no
    // longer exists.
    NetworkClientActions::OnUpdatePlayer().Raise(update);
}

TEST_F(ReplayTest, ALivePeersStateAndPoseReachOnlyItsBike) {
    PlayerData& bot = DuelBike(false);
    RecordingData update;
    // Bikes are matched by id, and DuelBike gives an opponent's bike the id "bot".
    update.id = "someone else";
    update.inputData.v = 0.7f;
    NetworkClientActions::OnUpdatePlayer().Raise(update);
    EXPECT_EQ(bot.playerInput->Vertical, 0.0f);
    update.id = "bot";
    update.inputData.r = 1;
    NetworkClientActions::OnUpdatePlayer().Raise(update);
    EXPECT_EQ(bot.playerInput->Vertical, 0.7f);
    EXPECT_TRUE(bot.playerInput->restartBike);
    EXPECT_EQ(bot.data.inputData.v, 0.7f);

    // A pose carries its own id, empty until SetId, so the first raise must leave the bike without
    // a target.
    PlayerPosAndRot pose = PoseAt(3.0f);
    NetworkClientActions::OnUpdatePlayerPos().Raise(pose);
    EXPECT_FALSE(bot.canUpdatePos);
    pose.SetId("bot");
    NetworkClientActions::OnUpdatePlayerPos().Raise(pose);
    EXPECT_TRUE(bot.canUpdatePos);
    EXPECT_EQ(bot.destinationPos.x, 3.0f);
}

TEST_F(ReplayTest, TheFinishLineMarksTheRideOfWhicheverBikeEntersIt) {
    PlayerData& own = DuelBike(true, {0.0f, 1.0f, 0.0f});
    PlayerData& bot = DuelBike(false, {40.0f, 1.0f, 0.0f});
    // This bike has the same id as the other opponent, so the finish must be marked by the bike
    // that touches the line and not by id.
    PlayerData& elsewhere = DuelBike(false, {80.0f, 1.0f, 0.0f});
    for (float x : {0.0f, 40.0f}) {
        engine::GameObject& line = engine::GameObject::Create("Finish");
        line.SetTag("FinishGameCollider");
        line.transform().SetPosition({x, 1.0f, 0.0f});
        auto* box = line.AddComponent<engine::BoxCollider>();
        box->SetSize({4.0f, 4.0f, 4.0f});
        box->SetIsTrigger(true);
    }
    // Same size and trigger setting as the finish lines, and placed on the third bike, so that
    // only the missing tag makes the difference.
    engine::GameObject& other = engine::GameObject::Create("Wall");
    other.transform().SetPosition({80.0f, 1.0f, 0.0f});
    auto* box = other.AddComponent<engine::BoxCollider>();
    box->SetSize({4.0f, 4.0f, 4.0f});
    box->SetIsTrigger(true);
    StepPhysics(3);
    EXPECT_TRUE(own.data.isFinished);
    EXPECT_TRUE(bot.data.isFinished);
    EXPECT_FALSE(elsewhere.data.isFinished) << "a trigger of another tag";
}

TEST_F(ReplayTest, WhileATutorialStepHoldsTheGameNeitherBikeMoves) {
    // The recorder must be switched on here, otherwise the empty input list below would not prove
    // that the tutorial held it back.
    Entry(true);
    Recording({Change(0.0f, 1.0f)}, 20);
    auto* tutorial = engine::GameObject::Create("Tutorial").AddComponent<MainTutorialController>();
    // The hold needs a step matching the profile's current one, with the tutorial both active and
    // visible.
    tutorial->steps = {TutorialStepData{3, true}};
    tutorial->tutorialActive = tutorial->tutorialVisible = true;
    QEL::Firebase::Prefs::data->currentTutorialStep = 3;
    PlayerData& own = DuelBike(true);
    PlayerData& bot = DuelBike(false, {5.0f, 1.0f, 0.0f});
    NetworkClientActions::OnGameStateChanged().Raise(GameState::GameStarted);
    for (int i = 0; i < 10; ++i) {
        own.FixedUpdate();
        bot.FixedUpdate();
    }
    EXPECT_EQ(bot.botTimer, 0.0f);
    EXPECT_EQ(bot.updatePlayerPosCounter, 0.0f);
    EXPECT_EQ(own.updatePlayerPosCounter, 0.0f);
    EXPECT_TRUE(own.savePlayerRide->botRecordingData->inputData.empty());

    // Hiding the tutorial is enough to release the game although it stays active. The next step
    // then counts 0.02 s and records the first input.
    tutorial->tutorialVisible = false;
    own.FixedUpdate();
    bot.FixedUpdate();
    EXPECT_NEAR(bot.botTimer, 0.02f, 1e-6f);
    EXPECT_EQ(own.savePlayerRide->botRecordingData->inputData.size(), 1u);
}

struct IntervalCase {
    const char* name;
    float step;
    float interval;
};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class PoseIntervalTable : public testing::TestWithParam<IntervalCase> {};

// The result is the smallest whole number of steps that reaches 0.033 s: two steps of 0.02 or four
// of 0.01 both give 0.04, and one step of 0.05 is already enough. A zero step gives 0.033 itself
// instead of dividing by zero.
TEST_P(PoseIntervalTable, IsTheWholeStepsReachingTheInterval) {
    EXPECT_NEAR(PlayerData::PoseStepInterval(GetParam().step), GetParam().interval, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Steps, PoseIntervalTable,
                         testing::Values(IntervalCase{"50 a second", 0.02f, 0.04f},
                                         IntervalCase{"100 a second", 0.01f, 0.04f},
                                         IntervalCase{"the interval itself", 0.033f, 0.033f},
                                         IntervalCase{"longer steps", 0.05f, 0.05f},
                                         IntervalCase{"no step", 0.0f, 0.033f}),
                         testing_support::CaseName());

// Adds a bike ready to race and a way to let real time pass without any replay steps, so that only
// regaining focus can move the opponent on.
class ResyncTest : public ReplayTest {
protected:
    // The tutorial is marked complete because the catch-up is skipped during it. The entries at
    // 9.5 and 10.5 enclose the 10 s used by the tests, so a throttle of 0.8 shows the right one
    // was found. Starting the race is left to each test.
    PlayerData& Race(int poses) {
        QEL::Firebase::Prefs::data->mvpTutorialCompleted = true;
        Recording({Change(0.0f, 0.5f), Change(9.5f, 0.8f), Change(10.5f, 0.1f)}, poses);
        PlayerData& bot = DuelBike(false);
        bot.GameTimerTick(0.0f);
        return bot;
    }
    void LoseFocusFor(PlayerData& bot, double seconds) {
        bot.OnApplicationFocus(false);
        clock().Advance(seconds);
        bot.OnApplicationFocus(true);
    }
};

TEST_F(ResyncTest, PutsTheOpponentWhereRealTimeSays) {
    PlayerData& bot = Race(400);
    bot.GameStarted();
    LoseFocusFor(bot, 10.0);
    EXPECT_FLOAT_EQ(bot.botTimer, 10.0f);
    EXPECT_FLOAT_EQ(bot.botScore, 10.0f);
    // 10 s at 0.04 s a pose is index 250.
    EXPECT_EQ(bot.currentPosIndex, 250);
    // The body is placed on the pose directly. A normal pull from x 0 would have covered only
    // 8.25.
    EXPECT_EQ(bot.rb->position().x, 250.0f);
    EXPECT_EQ(bot.destinationPos.x, 250.0f);
    EXPECT_EQ(bot.playerInput->Vertical, 0.8f);
}

// 10 s would ask for pose 250, so with 100 poses the index is held at the last one, 99.
TEST_F(ResyncTest, StaysWithinThePoses) {
    PlayerData& bot = Race(100);
    bot.GameStarted();
    LoseFocusFor(bot, 10.0);
    EXPECT_EQ(bot.currentPosIndex, 99);
    EXPECT_EQ(bot.rb->position().x, 99.0f);
}

// The start is left out on purpose: time away before it must not count as race time.
TEST_F(ResyncTest, DoesNothingBeforeTheStart) {
    PlayerData& bot = Race(400);
    const engine::Vector3 before = bot.rb->position();
    LoseFocusFor(bot, 10.0);
    EXPECT_EQ(bot.botTimer, 0.0f);
    EXPECT_EQ(bot.currentPosIndex, 0);
    EXPECT_EQ(bot.rb->position().x, before.x);
}

TEST_F(ResyncTest, DoesNothingDuringTheTutorial) {
    PlayerData& bot = Race(400);
    // Race has just marked the tutorial complete, so this has to come after it.
    QEL::Firebase::Prefs::data->mvpTutorialCompleted = false;
    bot.GameStarted();
    LoseFocusFor(bot, 10.0);
    EXPECT_EQ(bot.botTimer, 0.0f);
    EXPECT_EQ(bot.currentPosIndex, 0);
}

}  // namespace
