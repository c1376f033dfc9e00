/*
 * Copies a bike's live input into a plain record; only the throttle is rounded, so 0.125 is stored
 * as 0.12.
 */
#include "game/duel/PlayerInputSample.h"

#include "engine/format/NumberFormat.h"
#include "game/ride/bike/PlayerInput.h"

PlayerInputData SamplePlayerInput(const PlayerInput& input) {
    PlayerInputData data;
    data.v = engine::RoundHalfEven(input.Vertical, 2);
    data.h = input.Horizontal;
    data.rb = input.rearBrakeOn ? 1 : 0;
    data.r = input.restartBike ? 1 : 0;
    data.fr = input.fullRestartBike ? 1 : 0;
    data.rv = input.reverse ? 1 : 0;
    return data;
}
