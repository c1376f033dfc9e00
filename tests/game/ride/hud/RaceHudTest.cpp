/*
 * Tests the race overlay: its speed and clock texts, the wrong-way warning, and the restart and
 * exit buttons. The fixture prepares a road, a four-point course and a game controller; a test
 * then adds the own bike where it needs one, builds the overlay and steps a few frames before
 * reading it. Speed and time are pushed in through fields and events, and results are read from
 * the texts, the loaded scenes and the calls that reached the local backend. The online flags and
 * the game time are static, so a test that depends on one should set it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "game/backend/FbFunctions.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MainMenuController.h"
#include "game/ride/hud/HudTexts.h"
#include "game/ride/hud/RaceHudSources.h"
#include "game/ride/hud/UIController.h"
#include "game/ride/track/DirectionChecker.h"
#include "game/ride/track/GameController.h"
#include "game/services/localization/LocalizationManager.h"
#include "tests/game/ride/hud/HudTestSupport.h"
#include "tests/game/ride/track/TrackTestSupport.h"
#include "tests/sdk/LocalBackendRig.h"
#include "tests/support/CaseNames.h"

using QEL::Localization::LocalizationManager;

namespace {

// The race overlay with its speed and clock texts and its warning, over the own bike
// (its physics off, so that the test sets the speed), on a short course.
class RaceHud : public track_test::TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        FlatRoad();
        // The points lie 10 apart along z, so a point's index is its z divided by 10, which the
        // restart test relies on.
        Course({{0, 1, 0}, {0, 1, 10}, {0, 1, 20}, {0, 1, 30}});
        game = &Controller();
        // An empty callback stands in for the start of the gameplay, so bringing up the overlay
        // sets nothing else going through it.
        UIController::StartGameplay() = [] {};
    }
    PlayerController& OwnBike() {
        PlayerController& bike = Bike();
        bike.bicycleCode->SetEnabled(false);
        return bike;
    }
    UIController& Overlay() {
        engine::GameObject& o = engine::GameObject::Create("RaceOverlay");
        // Inactive while it is wired, so the UIController comes alive with its texts and warning
        // in place.
        o.SetActive(false);
        ui = o.AddComponent<UIController>();
        ui->speedText = &hud_test::Label("Speed", o);
        ui->gameTime = &hud_test::PlainText("Clock", o);
        ui->gameTime->SetText("00:00");
        warning = &hud_test::Child("WrongWay", o);
        ui->wrongWayInfo = warning;
        o.SetActive(true);
        return *ui;
    }
    std::string Speed() const { return ui->speedText->text(); }
    std::string Clock() const { return ui->gameTime->text(); }

    GameController* game = nullptr;
    UIController* ui = nullptr;
    engine::GameObject* warning = nullptr;
};

TEST_F(RaceHud, TheSpeedAndTheClockAreRewrittenOnlyOnEveryTenthFrame) {
    NetworkClient::IsOnlineGame = false;
    PlayerController& bike = OwnBike();
    Overlay();
    Step(2);
    int rewrites = 0;
    for (int i = 0; i < 35; ++i) {
        const std::string speedBefore = Speed(), clockBefore = Clock();
        // Both values change by enough in each pass to alter their text, so a rewrite on a frame
        // not divisible by ten would be caught.
        bike.PlayerSpeed = 40.4f + static_cast<float>(i);
        GameController::gameTime = 61.0f + static_cast<float>(i);
        // The count the coming frame's updates read.
        const std::int64_t frame = engine::Time::frameCount() + 1;
        Step();
        if (frame % 10 == 0) {
            ++rewrites;
            const std::string kmh = engine::NumberFormat::Fixed(bike.PlayerSpeed, 0);
            EXPECT_EQ(Speed(), LocalizationManager::GetText(hud::kVelocityText, {kmh})) << "frame " << frame;
            EXPECT_EQ(Clock(), hud::ClockText(GameController::gameTime)) << "frame " << frame;
        } else {
            EXPECT_EQ(Speed(), speedBefore) << "frame " << frame;
            EXPECT_EQ(Clock(), clockBefore) << "frame " << frame;
        }
    }
    // Any 35 frames in a row hold at least three multiples of ten.
    EXPECT_GE(rewrites, 3);
    EXPECT_NE(Speed().find(" km/h"), std::string::npos) << Speed();
}

TEST_F(RaceHud, WithoutTheOwnBikeTheTextsStayAsTheyAre) {
    Overlay();
    ui->speedText->RefreshExplicit("--");
    GameController::gameTime = 30.0f;
    // 25 frames contain at least two on which the texts would be rewritten, so it is the missing
    // bike that keeps them as they are.
    Step(25);
    EXPECT_EQ(Speed(), "--");
    EXPECT_EQ(Clock(), "00:00");
}

struct ClockCase {
    std::string name;
    bool duel;
    bool finishAfterFirstTick;
    std::string shown;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class DuelClock : public RaceHud, public ::testing::WithParamInterface<ClockCase> {};

// The first tick, 20.4, writes 00:20 in a duel. The second, 83.9, turns that into 01:23 unless the
// own finish has frozen the clock. The single ride ignores both ticks and shows its 500 seconds as
// 8 minutes 20.
TEST_P(DuelClock, FollowsTheMatchClockUntilTheOwnFinish) {
    const ClockCase& c = GetParam();
    // The bike is the own one, as the duel's spawn marks it.
    PlayerController& bike = OwnBike();
    NetworkClient::IsOnlineGame = c.duel;
    Overlay();
    Step(2);
    NetworkClientActions::OnUpdateGameTimer().Raise(20.4f);
    if (c.finishAfterFirstTick) bike.rideFinished = true;
    // The single ride's own clock, which only a single ride shows.
    GameController::gameTime = 500.0f;
    // Twelve frames include one divisible by ten, so a clock that follows gameTime has been
    // rewritten by now: the single ride's must be, a duel's must not.
    Step(12);
    NetworkClientActions::OnUpdateGameTimer().Raise(83.9f);
    EXPECT_EQ(Clock(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DuelClock,
    ::testing::Values(ClockCase{"a duel shows each tick", true, false, "01:23"},
                      ClockCase{"a tick after the own finish changes nothing", true, true, "00:20"},
                      ClockCase{"a single ride shows its own clock", false, false, "08:20"}),
    testing_support::CaseName());

struct TextCase {
    std::string name;
    std::function<std::string()> make;
    std::string text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class HudText : public ::testing::TestWithParam<TextCase> {};

TEST_P(HudText, IsWrittenSo) { EXPECT_EQ(GetParam().make(), GetParam().text); }

// The clock drops the fraction and the hours: 3665 s are 61 minutes 5 seconds, and 61 modulo 60
// leaves 01:05. 42.5 is exact in binary, so 43 shows that a half is rounded up here and not to the
// even 42.
INSTANTIATE_TEST_SUITE_P(
    Table, HudText,
    ::testing::Values(
        TextCase{"clock at the start", [] { return hud::ClockText(0.0); }, "00:00"},
        TextCase{"clock cuts the fraction", [] { return hud::ClockText(83.9); }, "01:23"},
        TextCase{"clock just under the hour", [] { return hud::ClockText(3599.99); }, "59:59"},
        TextCase{"clock wraps past the hour", [] { return hud::ClockText(3665.0); }, "01:05"},
        TextCase{"clock of no number",
                 [] { return hud::ClockText(std::numeric_limits<double>::quiet_NaN()); }, "00:00"},
        TextCase{"speed without decimals", [] { return hud::SpeedText(42.5f); }, "43"},
        TextCase{"distance to a leading opponent", [] { return hud::DistanceText(12.34f, true); }, " + 12.3"},
        TextCase{"distance to an opponent behind", [] { return hud::DistanceText(12.34f, false); }, "12.3"},
        TextCase{"distance rounds half away from zero", [] { return hud::DistanceText(0.05f, false); },
                 "0.1"}),
    testing_support::CaseName());

TEST_F(RaceHud, TheWarningIsHiddenAtTheStartAndFollowsTheWrongWayState) {
    OwnBike();
    Overlay();
    // Switched on first, so that the hidden state can only come from the overlay's own frames.
    warning->SetActive(true);
    Step(2);
    EXPECT_FALSE(warning->activeSelf()) << "hidden once the bike is there";
    DirectionChecker::OnChangeWrongWayState.Raise(true);
    EXPECT_TRUE(warning->activeSelf());
    DirectionChecker::OnChangeWrongWayState.Raise(false);
    EXPECT_FALSE(warning->activeSelf());
    // OnChangeWrongWayState is static and outlives the overlay, so raising it after the
    // destruction must not reach the dead component. Nothing is read afterwards, as warning was a
    // child of the destroyed object.
    engine::DestroyImmediate(&ui->gameObject());
    DirectionChecker::OnChangeWrongWayState.Raise(true);
}

TEST_F(RaceHud, TheRestartBikeButtonRaisesTheRestartAndPutsTheBikeBackOnTheCourse) {
    PlayerController& bike = OwnBike();
    Overlay();
    Step(2);
    // z = 21 lies just past point 2 at z = 20, so index 2 is expected although the bike is 30 off
    // to the side. No frame is stepped below: the button does its work within the call.
    bike.playerRigidbody->SetPosition({30.0f, 1.0f, 21.0f});
    std::vector<std::string> seen;
    // Declared after seen, so it is destroyed before the vector its callbacks write to.
    engine::SubscriptionBag subs;
    subs += GameController::OnRestartBike.Subscribe([&] { seen.push_back("restart button"); });
    subs += GameController::OnBikeRestarted.Subscribe(
        [&](const PlayerController&, int point) { seen.push_back("put back at " + std::to_string(point)); });
    ui->ButtonRestartBike();
    EXPECT_EQ(seen, (std::vector<std::string>{"restart button", "put back at 2"}));
}

// ---- leaving and restarting

class RaceHudButtons : public RaceHud {
protected:
    void SetUp() override {
        RaceHud::SetUp();
        content::RegisterScenes();
        rig = std::make_unique<testing_support::LocalBackendRig>(engine());
        // Comes after the rig, which provides the local backend the calls are to reach.
        QEL::Firebase::Core::FbFunctions::Init();
    }
    void TearDown() override {
        // The rig was built on engine(), so it has to go before the base fixture tears down.
        rig.reset();
        RaceHud::TearDown();
    }
    std::unique_ptr<testing_support::LocalBackendRig> rig;
};

struct ExitCase {
    std::string name;
    bool duel;
    // Expected count of both the left-game events and the OnLostMatchV2 calls.
    std::size_t lostMatchCalls;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitButton : public RaceHudButtons, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitButton, GoesToTheMainMenuAtOnceAndADuelLeftSoIsLost) {
    const ExitCase& c = GetParam();
    OwnBike();
    NetworkClient::IsConnectedToGame = c.duel;
    NetworkClient::IsOnlineGame = c.duel;
    Overlay();
    Step(2);
    std::vector<std::string> left;
    engine::SubscriptionBag subs;
    subs += NetworkClientActions::OnPlayerLeftGame().Subscribe(
        [&](const std::string&) { left.push_back("left"); });
    // Time stands still, as in a paused ride. The exit has to set the scale back to 1, or scaled
    // time would stay frozen in the main menu.
    engine::Time::SetTimeScale(0.0f);
    ui->ButtonExit();
    Step();
    EXPECT_TRUE(engine::SceneManager::IsLoaded(UIController::kMainMenuScene));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(left.size(), c.lostMatchCalls);
    EXPECT_FALSE(NetworkClient::IsOnlineGame);
    EXPECT_FALSE(NetworkClient::IsConnectedToGame);
    // The backend call is left to the workers, so it is counted only after they have run.
    rig->workers->RunAll();
    Step();
    const auto calls = rig->backend->CallsTo("OnLostMatchV2");
    ASSERT_EQ(calls.size(), c.lostMatchCalls);
    if (!calls.empty()) {
        EXPECT_FALSE(calls[0].payload.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ExitButton,
                         ::testing::Values(ExitCase{"a duel", true, 1}, ExitCase{"a single ride", false, 0}),
                         testing_support::CaseName());

TEST_F(RaceHudButtons, RestartLoadsTheCourseTheMainMenuChoseThenTheRaceSceneOverIt) {
    engine::SceneManager::RegisterScene("HudTestCourse", [](engine::Scene&) {});
    // Connects the menu to the restart button. Without it nobody supplies a course, which is the
    // first case of RestartWithoutCourse.
    MainMenuController::HearRaceRestarts();
    MainMenuController::mapToLoad = "HudTestCourse";
    OwnBike();
    Overlay();
    Step(2);
    engine::Time::SetTimeScale(0.0f);
    ui->ButtonRestart();
    Step();
    EXPECT_TRUE(engine::SceneManager::IsLoaded("HudTestCourse"));
    EXPECT_TRUE(engine::SceneManager::IsLoaded(UIController::kTrackScene));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

struct NoCourseCase {
    std::string name;
    bool menuInstalled;
    std::string logged;
};
void PrintTo(const NoCourseCase& c, std::ostream* os) { *os << c.name; }

class RestartWithoutCourse : public RaceHud, public ::testing::WithParamInterface<NoCourseCase> {};

// A restart that fails must leave things as they were: the same number of scenes, no race scene,
// and the time scale still 0, so the ride stays paused. Only the logged reason tells the two
// causes apart.
TEST_P(RestartWithoutCourse, LoadsNothingAndSaysWhy) {
    engine::LogCapture log;
    if (GetParam().menuInstalled) {
        MainMenuController::HearRaceRestarts();
        // The menu ships a course; this one has none chosen.
        MainMenuController::mapToLoad.clear();
    }
    OwnBike();
    Overlay();
    Step(2);
    const int scenes = engine::SceneManager::sceneCount();
    engine::Time::SetTimeScale(0.0f);
    ui->ButtonRestart();
    Step();
    EXPECT_EQ(engine::SceneManager::sceneCount(), scenes);
    EXPECT_FALSE(engine::SceneManager::IsLoaded(UIController::kTrackScene));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(log.Contains(GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RestartWithoutCourse,
    ::testing::Values(NoCourseCase{"no menu installed", false, "no menu tells the course"},
                      NoCourseCase{"no course chosen", true, "no course chosen in the main menu"}),
    testing_support::CaseName());

}  // namespace
