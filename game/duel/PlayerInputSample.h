#pragma once

#include "game/core/data/RideRecords.h"

class PlayerInput;

// The input snapshot of a bike as the recorder and the match client see it: the throttle
// rounded to 2 decimals (ties to even), the steering as read, the four flags as 0 or 1.
PlayerInputData SamplePlayerInput(const PlayerInput& input);
