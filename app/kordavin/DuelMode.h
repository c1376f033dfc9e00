#pragma once

#include <functional>
#include <string>

#include "app/kordavin/DuelWatch.h"
#include "app/kordavin/RunnerModes.h"

namespace engine {
class Engine;
}

// Frames one duel needs at 60 frames a second: the loads, the full countdown of booster mode,
// the slowest map, the opponent's finish after the player's, the summary and the way back
// to the main menu, with room.
inline constexpr int kDuelFrames = 15000;

// The duels, once the player is signed in and in the main menu: each walks the player's road
// (the championships button, the championship's enter button, the matchmaking, the race with
// the runner's hands, the summary's continue button) back to the main menu. The watch prints
// what happens. Counts its frames into `frame`, up to `lastFrame`. Returns 0 once back in the
// main menu after the last duel, 3 when the entry was refused, the duel was left before the
// finish, or the main menu did not come back within the frames.
int RunDuel(engine::Engine& game, const RunnerMode& mode, int& frame, int lastFrame, NewBackendCalls calls,
            const std::function<void(const std::string&)>& say);
