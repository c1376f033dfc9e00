/*
 * Checks how the ride controls turn a configured scheme, held buttons, the slider and tilt into
 * the throttle, steering and brake values in PlayerInput, and when they hold or release the bike.
 * Tests on a bike call Build, then usually Race, which moves the static game state on and runs a
 * frame. Pointer input goes through the simulator and needs a frame to reach the controls, while
 * FrameStep and the turn handlers can also be called directly. The dead zone is tested alone, as a
 * function of one number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/ControlsOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFind.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/ride/controls/ControlsDependentPanel.h"
#include "game/ride/controls/InputController.h"
#include "game/ride/track/GameController.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

// The own bike standing on a road, still locked, and the race overlay's controls for
// the scheme `controlsId`.
class ControlsTest : public ride_test::RideTest {
protected:
    // The config must hold the scheme before the overlay is built, and the closing frame lets the
    // new components run once. Until this has been called, hub and controls are null.
    void Build(int controlsId) {
        FbRemoteConfig::controlsConfig.controls_id = controlsId;
        FlatRoad();
        hub = &content::SpawnBike({0.0f, 1.0f, 0.0f}, engine::Quaternion::identity());
        engine::Canvas& canvas = engine::ui::CreateCanvas("RaceOverlay");
        controls = &content::BuildControlsOverlay(canvas.transform());
        Step();
    }
    PlayerInput& input() { return *PlayerInput::instance; }
    // The on-screen control at `path` under the overlay's panel of `scheme`.
    static std::string PathOf(int scheme, const std::string& control) {
        return "RaceOverlay/Controls/Scheme" + std::to_string(scheme) + "/Panel/" + control;
    }
    // A missing control is a non-fatal failure here, since a fatal assertion cannot be used in a
    // function that returns a value. The zero vector then lets the test run on without
    // dereferencing null.
    static engine::Vector2 CentreOf(const std::string& path) {
        auto* o = engine::FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? static_cast<engine::RectTransform&>(o->transform()).screenCenter() : engine::Vector2{};
    }
    // Holds the control down from the next frame on.
    void Hold(const std::string& path) {
        engine::InputSimulator::PointerPress(CentreOf(path));
        Step();
    }
    void Release() {
        engine::InputSimulator::PointerRelease();
        Step();
    }
    void Race() {
        GameController::gameState = GameState::GameStarted;
        Step();
    }

    PlayerController* hub = nullptr;
    InputController* controls = nullptr;
};

// ---- per scheme

struct SchemeCase {
    std::string name;
    int controlsId;
    // The scheme whose panel shows.
    int shown;
    bool autoRide;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of raw bytes.
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from ControlsTest.
class PerScheme : public ControlsTest, public ::testing::WithParamInterface<SchemeCase> {};

// Vertical has to return to its idle value after each release. In scheme 3 it goes 0, kThrottle,
// 0, then stays 0 through the braking; in scheme 0 it goes kThrottle, 0 while braking, then
// kThrottle again.
TEST_P(PerScheme, ThrottleAndBrakeAsTheSchemeRides) {
    const SchemeCase& c = GetParam();
    Build(c.controlsId);
    // The eight panels exist side by side in the overlay, so the lookup has to find the inactive
    // ones too, and just one may be active.
    for (int scheme = 0; scheme <= 7; ++scheme) {
        auto* panel = engine::FindByPath("RaceOverlay/Controls/Scheme" + std::to_string(scheme) + "/Panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->activeSelf(), scheme == c.shown) << "panel " << scheme;
    }
    EXPECT_EQ(controls->autoRideOn(), c.autoRide);
    Race();

    // Nothing held.
    EXPECT_FLOAT_EQ(input().Vertical, c.autoRide ? InputController::kThrottle : 0.0f);
    EXPECT_FALSE(input().rearBrakeOn);

    if (!c.autoRide) {
        Hold(PathOf(c.shown, "Accelerate"));
        Step();
        EXPECT_TRUE(controls->isAccelerating);
        EXPECT_FLOAT_EQ(input().Vertical, InputController::kThrottle);
        Release();
        Step();
        EXPECT_FLOAT_EQ(input().Vertical, 0.0f);
    } else {
        EXPECT_EQ(engine::FindByPath(PathOf(c.shown, "Accelerate")), nullptr);
    }

    Hold(PathOf(c.shown, "Brake"));
    Step();
    EXPECT_TRUE(input().rearBrakeOn);
    EXPECT_FLOAT_EQ(input().Vertical, 0.0f);
    EXPECT_FALSE(controls->isAccelerating);
    Release();
    Step();
    EXPECT_FALSE(input().rearBrakeOn);
    EXPECT_FLOAT_EQ(input().Vertical, c.autoRide ? InputController::kThrottle : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Controls, PerScheme,
                         ::testing::Values(SchemeCase{"0 buttons on each side", 0, 0, true},
                                           SchemeCase{"1 buttons on the right", 1, 1, true},
                                           SchemeCase{"2 buttons on the left", 2, 2, true},
                                           SchemeCase{"3 accelerate on the right", 3, 3, false},
                                           SchemeCase{"4 accelerate on the left", 4, 4, false},
                                           SchemeCase{"5 slider on the right", 5, 5, true},
                                           SchemeCase{"6 slider on the left", 6, 6, true},
                                           SchemeCase{"7 tilt", 7, 7, true},
                                           SchemeCase{"8 reads as 0", 8, 0, true},
                                           SchemeCase{"minus 1 reads as 0", -1, 0, true}),
                         testing_support::CaseName());

// The capture starts before Build so that a warning logged while the overlay comes up is counted.
// The six racing frames must not repeat it, and the automatic throttle must still work.
TEST_F(ControlsTest, AnUnknownSchemeIsLoggedOnce) {
    engine::LogCapture log;
    Build(12);
    Race();
    Step(5);
    std::size_t warnings = 0;
    for (const auto& entry : log.entries())
        if (entry.message.find("controls_id 12") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
    EXPECT_FLOAT_EQ(input().Vertical, InputController::kThrottle);
}

// ---- steering

struct DeadZoneCase {
    std::string name;
    float in;
    float out;
};
void PrintTo(const DeadZoneCase& c, std::ostream* os) { *os << c.name; }

class DeadZone : public ::testing::TestWithParam<DeadZoneCase> {};

TEST_P(DeadZone, AppliesTheDeadZoneUnclamped) {
    EXPECT_NEAR(InputController::ApplyDeadZone(GetParam().in), GetParam().out, 1e-5f);
}

// The table fits (|in| - 0.25) / 0.75 with the sign of the input kept: minus 0.625 gives 0.375 /
// 0.75, so minus 0.5, and 1.5 gives 1.25 / 0.75 = 5/3. Clamping the result to 1 would fail the
// last row.
INSTANTIATE_TEST_SUITE_P(
    Controls, DeadZone,
    ::testing::Values(DeadZoneCase{"0.2 inside", 0.2f, 0.0f}, DeadZoneCase{"0.25 on the edge", 0.25f, 0.0f},
                      DeadZoneCase{"minus 0.625", -0.625f, -0.5f},
                      DeadZoneCase{"0.5 a third", 0.5f, 1.0f / 3.0f}, DeadZoneCase{"1 full", 1.0f, 1.0f},
                      DeadZoneCase{"minus 1 full", -1.0f, -1.0f},
                      DeadZoneCase{"tilt 0.75 doubled is not clamped", 1.5f, 5.0f / 3.0f}),
    testing_support::CaseName());

TEST_F(ControlsTest, TheSliderSteersThroughTheDeadZone) {
    Build(5);
    Race();
    auto* slider = engine::FindWidget<engine::Slider>(PathOf(5, "Slider"));
    ASSERT_NE(slider, nullptr);
    // SetValue steers during the call, with no frame in between. 0.2 lies inside the dead zone, so
    // it brings the steering back to 0.
    slider->SetValue(-0.625f);
    EXPECT_FLOAT_EQ(input().Horizontal, -0.5f);
    slider->SetValue(0.2f);
    EXPECT_FLOAT_EQ(input().Horizontal, 0.0f);
    // Held while racing: the frame does not reset it.
    slider->SetValue(1.0f);
    Step(3);
    EXPECT_FLOAT_EQ(input().Horizontal, 1.0f);
}

TEST_F(ControlsTest, TiltSteersUnclampedOnlyInTheTiltScheme) {
    Build(7);
    // The x tilt is doubled before the dead zone: 0.75 becomes 1.5, then 1.25 / 0.75 = 5/3.
    engine::InputSimulator::SetAcceleration({0.75f, 0.0f, -0.6f});
    Race();
    Step();
    EXPECT_NEAR(input().Horizontal, 5.0f / 3.0f, 1e-5f);
}

TEST_F(ControlsTest, TheButtonsSteerAtOnceAndAReleaseOffTheButtonStillLands) {
    Build(0);
    Race();
    Hold(PathOf(0, "Left"));
    EXPECT_FLOAT_EQ(input().Horizontal, -1.0f);
    // The pointer leaves the button before it goes up. Were the release lost, Horizontal would
    // stay at minus 1 and the bike would keep turning.
    engine::InputSimulator::PointerMove({1.0f, 1.0f});
    Step();
    Release();
    EXPECT_FLOAT_EQ(input().Horizontal, 0.0f);

    Hold(PathOf(0, "Right"));
    EXPECT_FLOAT_EQ(input().Horizontal, 1.0f);
    Release();
    EXPECT_FLOAT_EQ(input().Horizontal, 0.0f);

    // The release belongs to the control that was pressed, not to the one now under the pointer,
    // so Brake has to let go although the pointer is over Right.
    Hold(PathOf(0, "Brake"));
    engine::InputSimulator::PointerMove(CentreOf(PathOf(0, "Right")));
    Step();
    Release();
    EXPECT_FALSE(controls->isBraking);
}

// ---- before the start and after the finish

TEST_F(ControlsTest, BeforeTheStartTheBikeIsHeldAndSteeringIsOverwritten) {
    Build(0);
    GameController::gameState = GameState::BeforeStartCountdown;
    Hold(PathOf(0, "Left"));
    EXPECT_FLOAT_EQ(input().Horizontal, 0.0f) << "overwritten in the frame of the press";
    controls->OnTurnRight();
    EXPECT_FLOAT_EQ(input().Horizontal, 1.0f);
    Step();
    EXPECT_FLOAT_EQ(input().Horizontal, 0.0f);
    EXPECT_FLOAT_EQ(input().Vertical, 0.0f);
    EXPECT_FALSE(hub->bicycleCode->bikeUnlocked);
    EXPECT_FALSE(hub->bicycleCode->enabled());
    EXPECT_FALSE(controls->bikeUnlocked);
}

TEST_F(ControlsTest, TheBikeIsReleasedOnceOnTheFirstRacingFrame) {
    Build(0);
    GameController::gameState = GameState::BeforeStartCountdown;
    Step(3);
    Race();
    EXPECT_TRUE(hub->bicycleCode->enabled());
    EXPECT_TRUE(hub->bicycleCode->bikeUnlocked);
    EXPECT_TRUE(controls->bikeUnlocked);

    // Back before a start: the bike's flag is cleared, the controls' own stays, and a
    // later start does not release the bike again.
    GameController::gameState = GameState::BeforeStartCountdown;
    Step();
    EXPECT_FALSE(hub->bicycleCode->bikeUnlocked);
    EXPECT_TRUE(controls->bikeUnlocked);
    Race();
    EXPECT_FALSE(hub->bicycleCode->bikeUnlocked);
}

TEST_F(ControlsTest, AfterTheFinishTheBikeBrakesAndSteersToOneSideAllTheWay) {
    Build(3);
    Race();
    Hold(PathOf(3, "Accelerate"));
    hub->rideFinished = true;
    const float side = controls->finishInput;
    EXPECT_TRUE(side == -1.0f || side == 1.0f);
    for (int frame = 0; frame < 30; ++frame) {
        // A turn press in the middle of the run must not win: the frame that follows has to put
        // the finish side back.
        if (frame == 10) controls->OnTurnLeft();
        Step();
        EXPECT_EQ(input().Horizontal, side);
        EXPECT_TRUE(input().rearBrakeOn);
        EXPECT_FLOAT_EQ(input().Vertical, 0.0f);
    }
    // The race state stays GameStarted: the bike is not locked again.
    EXPECT_TRUE(hub->bicycleCode->bikeUnlocked);
}

// finishInput is read straight after AddComponent, with no frame run, so the draw has to happen
// while the component is created. Negative values mark seen[0], positive ones seen[1].
TEST_F(ControlsTest, TheFinishSideIsDrawnBothWays) {
    Build(0);
    bool seen[2] = {false, false};
    for (int i = 0; i < 40; ++i) {
        auto* c = engine::GameObject::Create("Controls").AddComponent<InputController>();
        seen[c->finishInput > 0.0f] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(ControlsTest, TheThrottleLosesTheSteeringsSpeedLoss) {
    Build(0);
    // With a loss of 0.25 the bike receives three quarters of kThrottle, while verticalInput keeps
    // the full value.
    hub->speedLossOnTurn = 0.25f;
    controls->FrameStep(GameState::GameStarted, false);
    EXPECT_FLOAT_EQ(controls->verticalInput, InputController::kThrottle);
    EXPECT_FLOAT_EQ(input().Vertical, InputController::kThrottle * 0.75f);
}

TEST_F(ControlsTest, TheSpeedBlurFollowsTheBike) {
    Build(0);
    Race();
    // FrameStep is called right after the speed is set, so no engine frame comes between the blur
    // and the expected value. The check above 0 keeps a material still at 0 from passing.
    hub->PlayerSpeed = 40.0f;
    controls->FrameStep(GameState::GameStarted, false);
    auto* blur = engine::FindWidget<engine::Image>("RaceOverlay/SpeedBlur");
    ASSERT_NE(blur, nullptr);
    const float expected = PlayerParameters::GetGlobalConfig()->GetBlurValue(*hub);
    EXPECT_GT(expected, 0.0f);
    EXPECT_FLOAT_EQ(blur->material()->GetFloat("_Size"), expected);
}

// Build is skipped, so there is no bike. With one, the first GameStarted frame sets bikeUnlocked;
// a flag still false shows that the frame did not get as far as the release.
TEST_F(ControlsTest, WithoutTheOwnBikeAFrameDoesNothing) {
    FbRemoteConfig::controlsConfig.controls_id = 0;
    auto* c = engine::GameObject::Create("Controls").AddComponent<InputController>();
    GameController::gameState = GameState::GameStarted;
    Step(2);
    c->FrameStep(GameState::GameStarted, false);
    EXPECT_FALSE(c->bikeUnlocked);
}

}  // namespace
