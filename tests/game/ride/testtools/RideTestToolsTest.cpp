/*
 * Exercises the ride's test panel and restart points on a real bike: a test calls a button
 * handler, taps a key or runs one panel frame, then reads the result from PlayerInput, the static
 * events, the bike's body or the panel's text. TestToolsTest builds the road, bike and wired
 * panel, and the other two fixtures derive from it, so the panel is also live in the restart
 * tests. Panel and bike meet in shared static state, chiefly PlayerInput::instance and
 * GameController::gameState, so the game state is set before the frames that depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/testtools/ManualJoystickController.h"
#include "game/ride/testtools/RestartPlayerPoints.h"
#include "game/ride/track/GameController.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

// The own bike on a level road with the test panel: its toggle, one accelerate button,
// the brake text and a post-processing volume.
class TestToolsTest : public ride_test::RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        FlatRoad(1200.0f);
        hub = &Bike({0.0f, 1.0f, -500.0f});
        engine::Canvas& canvas = engine::ui::CreateCanvas("TestPanel");
        engine::GameObject& toggleObject = engine::GameObject::Create("AutoRide");
        toggleObject.transform().SetParent(&canvas.transform());
        toggle = toggleObject.AddComponent<engine::Toggle>();
        accelerate = &engine::ui::CreateButton("Accelerate", canvas.transform()).gameObject();
        text = &engine::ui::CreateText("BrakeStats", canvas.transform());
        engine::GameObject& volumeObject = engine::GameObject::Create("PostProcess");
        volume = volumeObject.AddComponent<engine::PostProcessVolume>();
        volume->SetFloat("ChromaticAberration.intensity", 0.3f);

        engine::GameObject& panel = engine::GameObject::Create("ManualJoystick");
        // The object stays inactive until its component has the toggle, button, text and volume.
        // The panel takes its starting state from them, such as the intensity 0.3 read from the
        // volume, so they must be set before it is switched on.
        panel.SetActive(false);
        tools = panel.AddComponent<ManualJoystickController>();
        tools->autoRideToggle = toggle;
        tools->buttonsAccelerate = {accelerate};
        tools->brakingStatsText = text;
        tools->postProcess = volume;
        panel.SetActive(true);
        Step();
    }
    PlayerInput& input() { return *PlayerInput::instance; }
    // Asks the player's config for this bike's limit, so the fractions in FrameCase follow the
    // tuning: 0.5 is half of whatever is configured.
    float TopSpeed() { return PlayerParameters::GetConfig(true)->GetMaxSpeed(*hub); }

    PlayerController* hub = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::GameObject* accelerate = nullptr;
    engine::Text* text = nullptr;
    engine::PostProcessVolume* volume = nullptr;
    ManualJoystickController* tools = nullptr;
};

TEST_F(TestToolsTest, StartsWithAutoRideOnAndTheAccelerateButtonHidden) {
    EXPECT_TRUE(ManualJoystickController::autoRideOn);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(accelerate->activeSelf());
    EXPECT_FLOAT_EQ(tools->chromaticAberrationIntensity, 0.3f);

    // Set quietly, so the SetAutoride call below is what applies the change; with the toggle off
    // and the argument true, the result shows which one decides.
    toggle->SetIsOnWithoutNotify(false);
    tools->SetAutoride(true);  // the toggle's state counts, not the argument
    EXPECT_FALSE(ManualJoystickController::autoRideOn);
    EXPECT_TRUE(accelerate->activeSelf());
}

// One frame of the panel with the bike at a fraction of its top speed.
struct FrameCase {
    const char* name;
    GameState state;
    bool finished;
    bool braking;
    float speedOfTop;
    float vertical;
    bool rearBrake;
    float horizontal;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the struct's raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class PanelFrame : public TestToolsTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(PanelFrame, SendsTheThrottleBrakeAndSteeringOfTheFrame) {
    const FrameCase& c = GetParam();
    hub->speedLossOnTurn = 0.0f;
    input().Horizontal = 0.0f;
    tools->isBraking = c.braking;
    hub->PlayerSpeed = c.speedOfTop * TopSpeed();
    // Called directly with the case's state, so no engine frame runs between setting the speed and
    // reading the input.
    tools->FrameStep(c.state, c.finished, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input().Vertical, c.vertical);
    EXPECT_EQ(input().rearBrakeOn, c.rearBrake);
    EXPECT_FLOAT_EQ(input().Horizontal, c.horizontal);
}

// Half the top speed gives throttle 0.9; at the top speed, or with the brake held, it drops to
// 0.01, and of these two only braking sets the rear brake. A finished ride overrides the racing
// state: throttle 0, rear brake on, steering 1. Before the start the bike is held the same way but
// steers straight.
INSTANTIATE_TEST_SUITE_P(
    Frames, PanelFrame,
    testing::Values(
        FrameCase{"BelowTopSpeedFullThrottle", GameState::GameStarted, false, false, 0.5f, 0.9f, false, 0},
        FrameCase{"AtTopSpeedATrickle", GameState::GameStarted, false, false, 1.0f, 0.01f, false, 0},
        FrameCase{"BrakingATrickleNotZero", GameState::GameStarted, false, true, 0.5f, 0.01f, true, 0},
        FrameCase{"AfterTheFinishSteersRight", GameState::GameStarted, true, false, 0.5f, 0, true, 1},
        FrameCase{"BeforeTheStartHeld", GameState::BeforeStartCountdown, false, false, 0, 0, true, 0}),
    testing_support::CaseName());

TEST_F(TestToolsTest, RacingShowsTheSpeedsChromaticAberration) {
    tools->FrameStep(GameState::GameStarted, false, 1.0f / 60.0f);
    EXPECT_TRUE(volume->IsEffectEnabled("ChromaticAberration"));
    EXPECT_FLOAT_EQ(volume->GetFloat("ChromaticAberration.intensity"),
                    PlayerParameters::GetGlobalConfig()->GetChromaticAberration());
}

TEST_F(TestToolsTest, TrickAndSlideRaiseTheHubsEvents) {
    std::vector<std::string> seen;
    engine::SubscriptionBag subs;
    subs += PlayerController::StuntBackflip.Subscribe([&] { seen.push_back("backflip"); });
    subs += PlayerController::SlideLeft.Subscribe([&] { seen.push_back("left"); });
    subs += PlayerController::SlideRight.Subscribe([&] { seen.push_back("right"); });
    // The first slide follows OnTurnRight and goes right; once OnTurnRightOff has cleared that, a
    // slide goes left without a left turn being pressed.
    tools->OnMakeTrick();
    tools->OnTurnRight();
    tools->OnSlide();
    tools->OnTurnRightOff();
    tools->OnSlide();
    // The last slide comes from the keyboard, which is read during a frame, so the tap needs a
    // Step after it and the game state is set before that frame.
    GameController::gameState = GameState::GameStarted;
    tools->OnTurnLeft();
    engine::InputSimulator::TapKey(engine::KeyCode::X);
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"backflip", "right", "left", "left"}));
}

TEST_F(TestToolsTest, TheBrakeMeasurementFollowsTheBikeFromTopSpeedToAStop) {
    GameController::gameState = GameState::GameStarted;
    engine::Rigidbody& body = ride_test::Body(*hub);
    // Auto-ride until the speed stops growing (the top speed or the drive's own limit),
    // then hold the brake until the bike stands.
    float last = -1.0f;
    // Each pass rides 60 frames. Starting last at -1 lets a standing bike into the loop (0 - -1 is
    // above 0.05); it ends when a whole pass adds 0.05 or less, or after 60 passes.
    for (int second = 0; second < 60 && hub->PlayerSpeed - last > 0.05f; ++second) {
        last = hub->PlayerSpeed;
        Step(60);
    }
    ASSERT_GT(hub->PlayerSpeed, 20.0f) << "the bike never got going";
    tools->OnBrake();
    // The measurement is under way after this frame, and its start position and speed are copied
    // before more frames run.
    Step();
    ASSERT_TRUE(tools->brakeStats.isCollectingStats);
    const engine::Vector3 start = tools->brakeStats.brakeStartPos;
    const float startSpeed = tools->brakeStats.brakingStartSpeed;
    EXPECT_GT(startSpeed, 0.0f);
    for (int frame = 0; frame < 60 * 60 && tools->brakeStats.isCollectingStats; ++frame) Step();
    ASSERT_FALSE(tools->brakeStats.isCollectingStats) << "the bike never stopped";
    const float travel = engine::Vector3::Distance(start, body.position());
    EXPECT_NEAR(tools->brakeStats.distance, travel, 0.01f);
    EXPECT_GT(tools->brakeStats.brakeTime, 0.0f);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the brake power.
    EXPECT_EQ(text->text().rfind("brake power: ", 0), 0u) << text->text();
    EXPECT_NE(text->text().find("\nbrake time: 00:"), std::string::npos) << text->text();
    EXPECT_NE(text->text().find("\nbrake distance: "), std::string::npos);
}

// The start points and their map objects.
class RestartPointsTest : public TestToolsTest {
protected:
    void SetUp() override {
        TestToolsTest::SetUp();
        engine::GameObject& object = engine::GameObject::Create("RestartPlayerPoints");
        object.SetActive(false);
        points = object.AddComponent<RestartPlayerPoints>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& point = engine::GameObject::Create("Start" + std::to_string(i));
            // Start 0 lands at z -400 with yaw 0 and start 1 at z -300 with yaw 90; the bike waits
            // at z -500, so a move to either shows in its position.
            point.transform().SetPosition({0.0f, 1.0f, -400.0f + 100.0f * static_cast<float>(i)});
            point.transform().SetRotation(
                engine::Quaternion::Euler(0.0f, 90.0f * static_cast<float>(i), 0.0f));
            points->spawnPoints.push_back(&point.transform());
            engine::GameObject& map = engine::GameObject::Create("Map" + std::to_string(i));
            points->maps.push_back(&map);
            mapObjects.push_back(&map);
        }
        auto preset = std::make_shared<PartsPresetSO>();
        // The value by which a later test recognises this preset in the player's config; it sits
        // at index 0, so index 1 has no preset.
        preset->brakesPower = 777.0f;
        points->partsPresets = {preset};
        object.SetActive(true);
        Step();
    }
    RestartPlayerPoints* points = nullptr;
    std::vector<engine::GameObject*> mapObjects;
};

TEST_F(RestartPointsTest, EveryMapObjectIsHiddenAtCreation) {
    EXPECT_FALSE(mapObjects[0]->activeSelf());
    EXPECT_FALSE(mapObjects[1]->activeSelf());
}

TEST_F(RestartPointsTest, KeyTwoPutsTheBikeStillOnTheSecondStartThroughItsRestart) {
    engine::Rigidbody& body = ride_test::Body(*hub);
    body.SetVelocity({0.0f, 0.0f, 5.0f});
    // Key 2 means index 1, so the expected place is z -400 + 100 = -300. The frame shows the map;
    // by the end of the physics step after it, restartBike is cleared again and the bike stands on
    // the start.
    engine::InputSimulator::TapKey(engine::KeyCode::Alpha2);
    Step();
    EXPECT_TRUE(mapObjects[1]->activeSelf());
    EXPECT_FALSE(mapObjects[0]->activeSelf());
    StepPhysics(1);
    EXPECT_FALSE(PlayerInput::instance->restartBike) << "the bike's restart carried it out";
    EXPECT_NEAR(body.position().z, -300.0f, 0.05f);
    EXPECT_NEAR(body.position().x, 0.0f, 0.05f);
    EXPECT_NEAR(body.velocity().magnitude(), 0.0f, 0.5f);
}

TEST_F(RestartPointsTest, AStartOrPresetWithoutAnEntryIsIgnoredWithAWarning) {
    engine::LogCapture log;
    engine::Rigidbody& body = ride_test::Body(*hub);
    const engine::Vector3 before = body.position();
    // Key 5 becomes index 4, beyond the two starts; -1 and preset 1 are out of range as well. Each
    // is refused with a warning naming the index, the bike keeps its exact z and no restart is
    // requested.
    engine::InputSimulator::TapKey(engine::KeyCode::Alpha5);
    Step();
    points->RestartPlayer(-1);
    points->SetPreset(1);
    EXPECT_EQ(body.position().z, before.z);
    EXPECT_FALSE(PlayerInput::instance->restartBike);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no start point 4"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no start point -1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no parts preset 1"));
    EXPECT_FALSE(mapObjects[0]->activeSelf());
}

TEST_F(RestartPointsTest, APresetGivesThePlayersBikeItsStatistics) {
    points->SetPreset(0);
    EXPECT_FLOAT_EQ(PlayerParameters::GetConfig(true)->GetBrakesPower(), 777.0f);
}

}  // namespace
