#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/duel/match/GameState.h"
#include "game/ride/controls/RideButtons.h"
#include "game/ride/testtools/BrakeMeasurement.h"

namespace engine {
class GameObject;
class PostProcessVolume;
class Text;
class Toggle;
}  // namespace engine

// A test panel for trying the bike on a test course, in place of the race overlay's
// controls: an auto-ride toggle, accelerate and brake buttons, steering, a trick and a
// slide button (also the key X), the speed's chromatic aberration, and an on-screen brake
// measurement. The throttle drops to a trickle once the bike reaches its top speed, so
// that a braking always starts from the same speed. Nothing in the game's flow uses it.
class ManualJoystickController : public engine::Behaviour, public RideButtons {
public:
    // The auto-ride toggle's state.
    static bool autoRideOn;
    static float deadZone;
    // The throttle sent at top speed and while braking (0 would let the bike coast).
    static constexpr float kTrickle = 0.01f;

    engine::Handle<engine::Toggle> autoRideToggle;
    // Shown only without auto-ride.
    std::vector<engine::Handle<engine::GameObject>> buttonsAccelerate;
    // Set at start: the first racing frame switches the toggle on again.
    bool wasAutoRideEnabled = false;
    bool bikeUnlocked = false;
    float verticalInput = 0.0f;

    engine::Handle<engine::PostProcessVolume> postProcess;
    // The volume's chromatic aberration at creation.
    float chromaticAberrationIntensity = 0.0f;
    bool chromaticAberrationEnabled = false;

    engine::Handle<engine::Text> brakingStatsText;
    BrakeMeasurement brakeStats;

    void Awake() override;
    void Start() override;
    void Update() override;

    // One frame for a race state and whether the own ride is finished.
    void FrameStep(GameState raceState, bool rideFinished, float frameTime);

    // ---- the panel's controls beside the ride's buttons
    // Takes the toggle's current state (not the argument) and refreshes the panel.
    void SetAutoride(bool value);
    // A backflip of the own bike.
    void OnMakeTrick();
    // A slide to the side the bike steers to (right when steering right, else left).
    void OnSlide();

    void StartCollectingBrakeStats();
    void EndCollectingBrakeStats();
    void UpdateBrakeStats();

private:
    // The toggle shows autoRideOn; the accelerate buttons show only without it.
    void RefreshPanel();
    void TakeToggleState();
    float frameTime_ = 0.0f;
};
