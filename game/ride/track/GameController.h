#pragma once

#include "game/duel/match/GameState.h"

// The race scene's hub. For now only its mirror of the race state, which the controls and
// the HUD read: the track's hub writes it from the match's state changes (a single ride's
// count raises GameStarted without a duel behind it).
class GameController {
public:
    static GameState gameState;
};
