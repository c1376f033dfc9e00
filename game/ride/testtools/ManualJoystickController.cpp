/*
 * Turns the test panel's toggle, buttons and the key X into the throttle, brake and steering
 * values that the own bike reads from PlayerInput. Update looks up the bike and hands the race
 * state, the finish flag and the frame time to FrameStep, which either drives the bike or holds it
 * on its rear brake. The static autoRideOn holds the toggle's state between the two, taken from
 * the toggle and used for the throttle and for which buttons show. The brake measurement comes
 * last in a racing frame and works with the frame time stored at its beginning.
 */
#include "game/ride/testtools/ManualJoystickController.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/controls/InputController.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/track/GameController.h"

bool ManualJoystickController::autoRideOn = false;
float ManualJoystickController::deadZone = 0.25f;

namespace {
constexpr const char* kChromaticAberration = "ChromaticAberration";
constexpr const char* kChromaticAberrationIntensity = "ChromaticAberration.intensity";

// These values repeat the two definitions above, so a changed default has to be changed in both
// places.
[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] {
    ManualJoystickController::autoRideOn = false;
    ManualJoystickController::deadZone = 0.25f;
});
}  // namespace

// Read here because FrameStep later writes its own values into the same volume.
void ManualJoystickController::Awake() {
    if (engine::PostProcessVolume* volume = postProcess.Get()) {
        chromaticAberrationIntensity = volume->GetFloat(kChromaticAberrationIntensity);
        chromaticAberrationEnabled = volume->IsEffectEnabled(kChromaticAberration);
    }
}

void ManualJoystickController::Start() {
    wasAutoRideEnabled = true;
    // Set without a notification, so no listener runs; the state is taken and the panel refreshed
    // by hand in the next two lines.
    if (engine::Toggle* toggle = autoRideToggle.Get()) toggle->SetIsOnWithoutNotify(true);
    TakeToggleState();
    RefreshPanel();
}

void ManualJoystickController::TakeToggleState() {
    // Without a toggle autoRideOn keeps the value it had.
    if (engine::Toggle* toggle = autoRideToggle.Get()) autoRideOn = toggle->isOn();
}

void ManualJoystickController::RefreshPanel() {
    if (engine::Toggle* toggle = autoRideToggle.Get()) toggle->SetIsOnWithoutNotify(autoRideOn);
    // Manual riding begins with the accelerate state cleared, so a press made earlier does not
    // carry over.
    if (!autoRideOn) isAccelerating = false;
    for (const auto& button : buttonsAccelerate) {
        if (engine::GameObject* object = button.Get()) object->SetActive(!autoRideOn);
    }
}

void ManualJoystickController::Update() {
    // Waits for the own bike.
    PlayerController* hub = PlayerController::Instance.Get();
    if (!hub) return;
    FrameStep(GameController::gameState, hub->IsRideFinished(), engine::Time::deltaTime());
}

void ManualJoystickController::FrameStep(GameState raceState, bool rideFinished, float frameTime) {
    PlayerController* hub = PlayerController::Instance.Get();
    PlayerInput* input = PlayerInput::instance.Get();
    // Both the bike and its input are needed; without either, the frame changes nothing, not even
    // frameTime_.
    if (!hub || !input) return;
    frameTime_ = frameTime;
    bicycle_code* physics = hub->bicycleCode.Get();
    biker_logic_mecanim* rider = hub->bikeAnim.Get();

    if (raceState == GameState::GameStarted && !rideFinished) {
        if (!bikeUnlocked) {
            // The test course switches the bike's physics on itself: only the locks go.
            if (physics) physics->bikeUnlocked = true;
            if (rider) rider->bikeUnlocked = true;
            bikeUnlocked = true;
        }
        // Happens once: the flag is cleared below, so a later switch to manual riding is not
        // undone on the next frame.
        if (wasAutoRideEnabled) {
            if (engine::Toggle* toggle = autoRideToggle.Get()) toggle->SetIsOnWithoutNotify(true);
            TakeToggleState();
            wasAutoRideEnabled = false;
        }
        float throttle = InputController::RacingThrottle(autoRideOn, isBraking, isAccelerating);
        // Without a config the top speed stays 0, so a standing bike already counts as at top
        // speed and gets only the trickle.
        float topSpeed = 0.0f;
        if (auto config = PlayerParameters::GetConfig(true)) topSpeed = config->GetMaxSpeed(*hub);
        if (hub->PlayerSpeed >= topSpeed) throttle = kTrickle;
        verticalInput = throttle;
        // Turning takes its share off the throttle: a throttle of 1 with a speedLossOnTurn of 0.25
        // sends 0.75, while verticalInput keeps the 1. Braking sends the plain trickle, whatever
        // the turn.
        input->Vertical = isBraking ? kTrickle : throttle * (1.0f - hub->speedLossOnTurn);
        input->rearBrakeOn = isBraking;

        // Polled inside the racing branch, so the key does nothing before the start or after the
        // finish.
        if (engine::Input::GetKeyDown(engine::KeyCode::X)) OnSlide();

        if (engine::PostProcessVolume* volume = postProcess.Get()) {
            if (auto global = PlayerParameters::GetGlobalConfig())
                volume->SetFloat(kChromaticAberrationIntensity, global->GetChromaticAberration());
            volume->SetEffectEnabled(kChromaticAberration, true);
        }

        // A bike braked to a standstill ends the measurement just as releasing the brake does.
        // Start or End is called on every racing frame, not only when the state changes, and
        // before UpdateBrakeStats puts the text on screen.
        if (isBraking && hub->PlayerSpeed > 0.0f) {
            StartCollectingBrakeStats();
        } else {
            EndCollectingBrakeStats();
        }
        UpdateBrakeStats();
        return;
    }

    // Outside the race the bike is held on its rear brake without throttle. After the finish it
    // also steers fully to the right, and its locks stay off while the state is still GameStarted,
    // so it can roll out.
    input->rearBrakeOn = true;
    input->Vertical = 0.0f;
    input->Horizontal = rideFinished ? 1.0f : 0.0f;
    if (raceState != GameState::GameStarted) {
        if (physics) physics->bikeUnlocked = false;
        if (rider) rider->bikeUnlocked = false;
    }
}

// The order matters: RefreshPanel writes autoRideOn back into the toggle, so refreshing first
// would undo the switch just made.
void ManualJoystickController::SetAutoride(bool) {
    TakeToggleState();
    RefreshPanel();
}

void ManualJoystickController::OnMakeTrick() { PlayerController::StuntBackflip.Raise(); }

void ManualJoystickController::OnSlide() {
    const PlayerInput* input = PlayerInput::instance.Get();
    // Riding straight (0) and a missing input both end in a slide to the left.
    if (input && input->Horizontal > 0.0f) {
        PlayerController::SlideRight.Raise();
    } else {
        PlayerController::SlideLeft.Raise();
    }
}

void ManualJoystickController::StartCollectingBrakeStats() {
    if (const PlayerController* hub = PlayerController::Instance.Get()) brakeStats.Start(*hub);
}

// Uses the frame time of the latest FrameStep, which is 0 before the first one.
void ManualJoystickController::EndCollectingBrakeStats() {
    if (const PlayerController* hub = PlayerController::Instance.Get()) brakeStats.End(*hub, frameTime_);
}

void ManualJoystickController::UpdateBrakeStats() {
    if (const PlayerController* hub = PlayerController::Instance.Get()) brakeStats.Update(*hub, frameTime_);
    // The last measurement stays on screen after it ended.
    if (engine::Text* text = brakingStatsText.Get()) text->SetText(brakeStats.text);
}
