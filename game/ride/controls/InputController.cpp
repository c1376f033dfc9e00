/*
 * Writes the player's input record each frame from the controls and the race state. Update hands
 * FrameStep the state; while racing it sets brake, throttle and, for the gyro scheme, steering,
 * and otherwise it stops the pedalling. Other schemes' steering is not touched during racing, so
 * the slider's last value holds. The physics step reads the record later, so nothing here moves
 * the bike directly.
 */
#include "game/ride/controls/InputController.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/track/GameController.h"

float InputController::deadZone = 0.25f;

namespace {
[[maybe_unused]] const bool registered =
    engine::RegisterStaticReset([] { InputController::deadZone = 0.25f; });
}  // namespace

// The integer range leaves out its upper end, so the draw is 0 or 1 and the finish turn goes left
// or right with equal chance, fixed for this controller's life.
void InputController::Awake() { finishInput = engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f; }

void InputController::Update() {
    PlayerController* hub = PlayerController::Instance.Get();
    if (!hub) return;
    FrameStep(GameController::gameState, hub->IsRideFinished());
}

void InputController::FrameStep(GameState raceState, bool rideFinished) {
    PlayerController* hub = PlayerController::Instance.Get();
    PlayerInput* input = PlayerInput::instance.Get();
    if (!hub || !input) return;
    bicycle_code* physics = hub->bicycleCode.Get();
    biker_logic_mecanim* rider = hub->bikeAnim.Get();

    if (raceState == GameState::GameStarted && !rideFinished) {
        if (!bikeUnlocked) {
            // The release at the start, once per race overlay.
            if (physics) {
                physics->SetEnabled(true);
                physics->bikeUnlocked = true;
            }
            if (rider) rider->bikeUnlocked = true;
            bikeUnlocked = true;
        }
        const ControlsType scheme = ControlsInForce();
        if (scheme == ControlsType::Gyro)
            input->Horizontal = ApplyDeadZone(2.0f * engine::Input::acceleration().x);

        const float throttle = RacingThrottle(IsAutoRide(scheme), isBraking, isAccelerating);
        input->rearBrakeOn = isBraking;
        verticalInput = throttle;
        // Steering loss scales the throttle: 0.3 leaves 70% of it, and a loss above 1 makes the
        // value negative, which the physics treats as its front-brake range.
        input->Vertical = throttle * (1.0f - hub->speedLossOnTurn);

        if (engine::Image* blur = blurImage.Get(); blur && blur->material()) {
            if (auto global = PlayerParameters::GetGlobalConfig())
                blur->material()->SetFloat("_Size", global->GetBlurValue(*hub));
        }
        brakeMeasurement.Track(isBraking, *hub, engine::Time::deltaTime());
        return;
    }

    input->Vertical = 0.0f;
    // After the finish the bike brakes and turns to the side drawn in Awake. Before the start only
    // the steering is centred and the brake flag keeps its value.
    if (rideFinished) {
        input->rearBrakeOn = true;
        input->Horizontal = finishInput;
    } else {
        input->Horizontal = 0.0f;
    }
    if (raceState != GameState::GameStarted) {
        if (physics) physics->bikeUnlocked = false;
        if (rider) rider->bikeUnlocked = false;
    }
}

void InputController::OnSliderValueChanged(float value) { SetSteering(ApplyDeadZone(value)); }

// In automatic schemes the brake decides, and isAccelerating is written back to match. In manual
// schemes it is the input, and braking does not cut the throttle.
float InputController::RacingThrottle(bool autoRide, bool isBraking, bool& isAccelerating) {
    if (!autoRide) return isAccelerating ? kThrottle : 0.0f;
    isAccelerating = !isBraking;
    return isBraking ? 0.0f : kThrottle;
}

float InputController::ApplyDeadZone(float input) {
    const float magnitude = std::fabs(input);
    if (magnitude <= deadZone) return 0.0f;
    // Rescales what lies beyond the dead zone so that steering starts from 0 at its edge and does
    // not jump: with 0.25, an input of 0.625 gives 0.5 and -1 gives -1. deadZone must stay below
    // 1, or the division breaks down.
    return std::copysign((magnitude - deadZone) / (1.0f - deadZone), input);
}
