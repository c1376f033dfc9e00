#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/duel/match/GameState.h"

// The accept step of a match against a live opponent: a found-game panel with accept and
// leave, a waiting panel after accepting, and a panel for an opponent who left; the game is
// paused while one shows. The game's scenes leave it out: against a recorded ride the
// matchmaking popup accepts for the player, and this popup's pause would stall its stakes.
class FoundGamePopup : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> foundGamePopup;
    engine::Handle<engine::GameObject> waitForOthersPopup;
    engine::Handle<engine::GameObject> someoneLeftPopup;
    std::vector<engine::Handle<engine::Text>> waitForOtherTimers;

    void OnGameStateChanged(GameState state);
    void OnUpdateGameAcceptTimer(int time);
    // The buttons.
    void OnAcceptGame();
    void OnLeaveGame();
    void OnCloseSomeoneLeftPopup();

    void Awake() override;

private:
    // Hides every panel and sets the time scale back to 1.
    void CloseAll();
    void Open(const engine::Handle<engine::GameObject>& panel);

    std::vector<engine::Subscription> subscriptions_;
};
