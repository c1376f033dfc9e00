#pragma once

namespace engine {
class Transform;
}

namespace content {

// The race overlay's watchers under `parent` (a canvas): the wrong-way check of the own
// bike, and the race places with the player's and the opponent's cards ("Standing/Player",
// "Standing/Opponent") and the place text ("Standing/Place").
void BuildRaceStanding(engine::Transform& parent);

}  // namespace content
