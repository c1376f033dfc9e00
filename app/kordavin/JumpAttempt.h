#pragma once

#include <functional>
#include <string>

#include "app/kordavin/JumpDriver.h"

namespace engine {
class Engine;
}

// Frames one jump-event attempt needs at 60 frames a second: the load, the intro, the
// tutorial, the countdown, the run-up, the longest time in the air, the reward and the way
// back to the main menu, with room.
inline constexpr int kJumpFrames = 6000;

// One attempt of the jump event from the main menu: the difficulty named `difficulty` is
// chosen, the event scene loads as the event menu's start loads it, the driver plays it
// with `qte` and says what happens. Counts its frames into `frame`, up to `lastFrame`;
// `outcome` receives what the attempt came to. Returns 0 once back in the main menu, 3 for
// an unknown difficulty or when the main menu did not come back within the frames.
int RunJumpAttempt(engine::Engine& game, const std::string& difficulty, JumpQte qte, int& frame,
                   int lastFrame, const std::function<void(const std::string&)>& say,
                   JumpOutcome* outcome = nullptr);
