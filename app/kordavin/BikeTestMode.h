#pragma once

#include <functional>
#include <string>

#include "app/kordavin/RunnerModes.h"

namespace engine {
class Engine;
}

// Frames the bike test needs at 60 frames a second, with room to spare.
inline constexpr int kBikeTestFrames = 15000;

// The bike test, once the player is signed in: puts the chosen parts on the bike (in
// memory only), loads "BikeTest", rides it with the scripted timeline and prints the
// figures. Counts its frames into `frame`, up to `lastFrame`. Returns the exit status:
// 0 ridden, 3 not ridden within the frames, or the bike left the course or its pose
// stopped being finite.
int RunBikeTest(engine::Engine& game, const RunnerMode& mode, int& frame, int lastFrame,
                const std::function<void(const std::string&)>& say);
