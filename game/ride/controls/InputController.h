#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/duel/match/GameState.h"
#include "game/ride/controls/ControlsScheme.h"
#include "game/ride/controls/RideButtons.h"
#include "game/ride/testtools/BrakeMeasurement.h"

namespace engine {
class Image;
}

// Turns the on-screen buttons, the slider or the device's tilt into the own bike's input
// once per frame, by the control scheme in force. It holds the bike still before the
// start, releases it on the first racing frame, and after the finish brakes and steers to
// one side. It writes only the own bike's input (PlayerInput::instance); the opponent's
// bike is the replay's. An object of the race overlay: the on-screen controls call its
// handlers.
class InputController : public engine::Behaviour, public RideButtons {
public:
    // The dead zone of the slider and of tilt.
    static float deadZone;
    // The throttle of the automatic and the accelerate button.
    static constexpr float kThrottle = 0.9f;

    // Its material's "_Size" takes the speed blur.
    engine::Handle<engine::Image> blurImage;
    // The throttle chosen this frame, before the steering's speed loss.
    float verticalInput = 0.0f;
    // The steering after the finish, -1 or +1, drawn at creation.
    float finishInput = 1.0f;
    // Set once the bike has been released at the start.
    bool bikeUnlocked = false;

    void Awake() override;
    void Update() override;

    // One frame for a race state and whether the own ride is finished.
    void FrameStep(GameState raceState, bool rideFinished);

    // ---- the on-screen controls
    void OnSliderValueChanged(float value);

    // True for every scheme but the two with an accelerate button.
    bool autoRideOn() const { return IsAutoRide(ControlsInForce()); }
    // 0 within the dead zone; beyond it the rest scaled to reach 1 at 1. Not clamped.
    static float ApplyDeadZone(float input);

    // The throttle of one racing frame: with the automatic, 0 while braking (which clears
    // `isAccelerating`), else kThrottle (which sets it); without it, kThrottle while
    // `isAccelerating`, else 0.
    static float RacingThrottle(bool autoRide, bool isBraking, bool& isAccelerating);

    // The brake measurement, kept (not shown) while racing.
    BrakeMeasurement brakeMeasurement;
};
