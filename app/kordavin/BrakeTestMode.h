#pragma once

#include <functional>
#include <string>

#include "app/kordavin/RunnerModes.h"

namespace engine {
class Engine;
}

// Frames the brake test needs at 60 frames a second, with room to spare.
inline constexpr int kBrakeTestFrames = 6000;

// The brake test, once the player is signed in: puts the chosen parts on the bike (in
// memory only), loads "RideTest" on the map scene `mapScene`, auto-rides along the course
// until the speed stops growing (or reaches the parts' top speed), holds the brake until
// the bike stands and prints the brake measurement. Counts its frames into `frame`, up to
// `lastFrame`. Returns 0 once measured, 3 when not within the frames.
int RunBrakeTest(engine::Engine& game, const RunnerMode& mode, const std::string& mapScene, int& frame,
                 int lastFrame, const std::function<void(const std::string&)>& say);
