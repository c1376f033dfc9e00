/*
 * Shows or hides the panel on each game state change and writes the load timer into its text, both
 * driven by subscriptions made in Awake.
 */
#include "game/duel/WaitForAllLoadGamePopup.h"

#include "engine/core/GameObject.h"
#include "game/core/util/CoroutineManager.h"
#include "game/duel/match/NetworkClientActions.h"

void WaitForAllLoadGamePopup::Awake() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    // The callbacks hold a handle instead of `this`, so one that arrives after the component is
    // gone does nothing.
    engine::Handle<WaitForAllLoadGamePopup> self(this);
    stateChanged_ = NetworkClientActions::OnGameStateChanged().Subscribe([self](GameState state) {
        if (auto* w = self.Get())
            if (engine::GameObject* p = w->popup.Get())
                p->SetActive(state == GameState::WaitForPlayersToLoadGame);
    });
    loadTimer_ = NetworkClientActions::OnUpdateGameLoadTimer().Subscribe([self](int time) {
        if (auto* w = self.Get())
            CoroutineManager::UpdateTimer(static_cast<float>(time), "ss\\.ff", {w->timerText});
    });
}
