#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/kordavin/RunnerModes.h"

namespace engine {
class Engine;
}

// Frames a duel needs at 60 frames a second: the loads, the full countdown of booster mode,
// the slowest map and the opponent's finish after the player's, with room.
inline constexpr int kDuelFrames = 15000;

// The names of the backend calls made since the last time it was asked, oldest first.
using NewBackendCalls = std::function<std::vector<std::string>()>;

// The duel, once the player is signed in: the stand-in for the championship and
// matchmaking screens enters the championship (`--championship`, default 0) and accepts
// the match, the duel loads and spawns both bikes, and the runner's hands ride the own
// bike from the start to the finish. It prints the states, the scenes (the caller prints
// those), the backend calls by name, the count, the spawns with their start positions and
// both finish times. Counts its frames into `frame`, up to `lastFrame`. Returns 0 at the
// finish, 3 when the entry was refused, the duel was left (a refused confirmation) or no
// finish came within the frames.
int RunDuel(engine::Engine& game, const RunnerMode& mode, int& frame, int lastFrame,
            const NewBackendCalls& calls, const std::function<void(const std::string&)>& say);
