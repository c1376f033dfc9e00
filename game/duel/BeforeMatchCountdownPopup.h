#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/duel/match/GameState.h"

// The 3-2-1 overlay of every start countdown (the duel's, the single ride's, the jump
// event's): it comes up once, with the "Countdown" sound, at the tick 3, its animation shows
// the count, and it goes 1 s of real time after the race starts.
class BeforeMatchCountdownPopup : public engine::Behaviour {
public:
    // The overlay holding the countdown animation.
    engine::Handle<engine::GameObject> popup;

    void OnUpdateGameStartTimer(int time);
    void OnGameStateChanged(GameState state);

    void Awake() override;

private:
    engine::Routine HideAfterStart();

    std::vector<engine::Subscription> subscriptions_;
};
