#pragma once

#include "game/core/base/Singleton.h"
#include "game/duel/match/GameState.h"

// The race scene's hub. For now its mirror of the race state, which the controls and the
// HUD read (the track's hub writes it from the match's state changes; a single ride's
// count raises GameStarted without a duel behind it), and the single ride's clock switch.
class GameController : public Singleton<GameController> {
public:
    static GameState gameState;

    // Set by the race screen once its count is over.
    bool canUpdateGameTimer = false;
};
