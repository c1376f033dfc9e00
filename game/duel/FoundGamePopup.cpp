/*
 * Runs the accept step of a live match by switching between three panels. Hub events for the game
 * state, the accept timer and a disconnection arrive through handles that read empty once the
 * popup is gone. Each switch calls CloseAll before Open, so the old panel is hidden and the time
 * scale is back at 1 before the new panel sets it to 0.
 */
#include "game/duel/FoundGamePopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/util/CoroutineManager.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"

void FoundGamePopup::Awake() {
    engine::Handle<FoundGamePopup> self(this);
    subscriptions_.push_back(NetworkClientActions::OnGameStateChanged().Subscribe([self](GameState state) {
        if (auto* p = self.Get()) p->OnGameStateChanged(state);
    }));
    subscriptions_.push_back(NetworkClientActions::OnUpdateGameAcceptTimer().Subscribe([self](int time) {
        if (auto* p = self.Get()) p->OnUpdateGameAcceptTimer(time);
    }));
    subscriptions_.push_back(
        NetworkClientActions::OnDisconnectedFromServer().Subscribe([self](const std::string&) {
            if (auto* p = self.Get()) p->CloseAll();
        }));
    CloseAll();
}

void FoundGamePopup::CloseAll() {
    for (const auto* panel : {&waitForOthersPopup, &foundGamePopup, &someoneLeftPopup})
        if (engine::GameObject* root = panel->Get()) root->SetActive(false);
    engine::Time::SetTimeScale(1.0f);
}

void FoundGamePopup::Open(const engine::Handle<engine::GameObject>& panel) {
    engine::Time::SetTimeScale(0.0f);
    if (engine::GameObject* root = panel.Get()) root->SetActive(true);
}

void FoundGamePopup::OnGameStateChanged(GameState state) {
    // A state other than the two below leaves the panels hidden and the game running.
    CloseAll();
    if (state == GameState::WaitForPlayersToAccept) {
        Open(foundGamePopup);
    } else if (state == GameState::WaitForPlayersToJoin) {
        Open(someoneLeftPopup);
    }
}

void FoundGamePopup::OnUpdateGameAcceptTimer(int time) {
    // The format asks for two-digit seconds, a literal dot and hundredths.
    CoroutineManager::UpdateTimer(static_cast<float>(time), "ss\\.ff", waitForOtherTimers);
}

void FoundGamePopup::OnAcceptGame() {
    CloseAll();
    // The waiting panel opens before the acceptance is sent, so a state change raised during that
    // call can still replace it.
    Open(waitForOthersPopup);
    NetworkClientActions::OnAcceptGame(Player(NetworkClient::ClientID(), NetworkClient::PlayerName(), 0));
}

void FoundGamePopup::OnLeaveGame() {
    // The panel closes and time runs again before the client is told that the player left.
    CloseAll();
    NetworkClient::playerLeftGame();
}

void FoundGamePopup::OnCloseSomeoneLeftPopup() { CloseAll(); }
