#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class PlayerController;
struct PlayerInputData;

// The input record of one bike. The controls write the player's bike's record (through
// `instance`), the replay writes the opponent's (one recorded sample at a time, with the
// recorded ride's record), and the physics and the rider read it.
class PlayerInput : public engine::Behaviour {
public:
    // The player's bike's record: set at start by the record whose hub is controlled.
    static engine::Handle<PlayerInput> instance;

    engine::Handle<PlayerController> playerController;

    // Drive: positive pedals; negative is the front-brake range.
    float Vertical = 0.0f;
    // Steering, -1..1.
    float Horizontal = 0.0f;
    // No control writes the mass shifts; they keep what the template sets.
    float VerticalMassShift = 0.0f;
    float HorizontalMassShift = 0.0f;
    bool rearBrakeOn = false;
    // Restart requests, cleared by the physics step that carries them out.
    bool restartBike = false;
    bool fullRestartBike = false;
    // Suspends the steering speed loss (only the replay sets it).
    bool reverse = false;

    void Start() override;

    // Takes one recorded input sample; the mass shifts are not part of a sample.
    void UpdateInput(const PlayerInputData& data);
};
