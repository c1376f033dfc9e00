#pragma once

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

namespace content {

// The race overlay's watchers on `overlay` (the HUD's canvas): the wrong-way check of the
// own bike, and the race places ("Standing") with the place text ("Standing/Place") and one
// indicator per rider ("Standing/Player", "Standing/Opponent"): its marker over the bike
// and its card ("Standing/PlayerCard", "Standing/OpponentCard"). `clock` is the race
// clock's animator, which shows who leads.
void BuildRaceStanding(engine::Canvas& overlay, engine::Animator& clock);

}  // namespace content
