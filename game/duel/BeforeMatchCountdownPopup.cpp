/*
 * Shows and hides the start-countdown overlay in answer to two match events: timer ticks bring it
 * up, and the start of the game takes it down after a delay. The overlay's own active flag tells a
 * tick whether it is already showing.
 */
#include "game/duel/BeforeMatchCountdownPopup.h"

#include "engine/core/GameObject.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/services/sound/SoundsController.h"

namespace {
constexpr int kShowFrom = 3;
constexpr float kHideAfterStart = 1.0f;
}  // namespace

void BeforeMatchCountdownPopup::Awake() {
    if (engine::GameObject* root = popup.Get()) root->SetActive(false);
    // The callbacks hold a handle, so an event that arrives after this object is gone does
    // nothing.
    engine::Handle<BeforeMatchCountdownPopup> self(this);
    subscriptions_.push_back(NetworkClientActions::OnUpdateGameStartTimer().Subscribe([self](int time) {
        if (auto* p = self.Get()) p->OnUpdateGameStartTimer(time);
    }));
    subscriptions_.push_back(NetworkClientActions::OnGameStateChanged().Subscribe([self](GameState state) {
        if (auto* p = self.Get()) p->OnGameStateChanged(state);
    }));
}

void BeforeMatchCountdownPopup::OnUpdateGameStartTimer(int time) {
    engine::GameObject* root = popup.Get();
    if (!root) return;
    // Tick 3 plays the sound and shows the overlay; 2 and 1 find it active and change nothing. A
    // timer back above 3 hides it, so the next low tick starts it again.
    if (time > kShowFrom) {
        root->SetActive(false);
    } else if (!root->activeSelf()) {
        SoundsController::Play("Countdown");
        root->SetActive(true);
    }
}

void BeforeMatchCountdownPopup::OnGameStateChanged(GameState state) {
    if (state == GameState::GameStarted) StartCoroutine(HideAfterStart());
}

engine::Routine BeforeMatchCountdownPopup::HideAfterStart() {
    co_await engine::WaitForSecondsRealtime{kHideAfterStart};
    // Looked up again after the wait, since the overlay may have been destroyed meanwhile.
    if (engine::GameObject* root = popup.Get()) root->SetActive(false);
}
