/*
 * Shows a panel and stops time when the hub reports a lost connection, and undoes both when it
 * reports a connection.
 */
#include "game/duel/LostConnectionPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/duel/match/NetworkClientActions.h"

void LostConnectionPopup::Awake() {
    // The panel is hidden directly and not through OnClose, so creating the popup leaves the time
    // scale alone.
    if (engine::GameObject* root = popup.Get()) root->SetActive(false);
    engine::DontDestroyOnLoad(&gameObject());
    engine::Handle<LostConnectionPopup> self(this);
    subscriptions_.push_back(NetworkClientActions::OnLostConnection().Subscribe([self] {
        if (auto* p = self.Get()) p->OnShow();
    }));
    subscriptions_.push_back(NetworkClientActions::OnConnected().Subscribe([self] {
        if (auto* p = self.Get()) p->OnClose();
    }));
}

void LostConnectionPopup::OnShow() {
    if (engine::GameObject* root = popup.Get()) root->SetActive(true);
    // The pause does not depend on the panel: time stops even if the handle is empty.
    engine::Time::SetTimeScale(0.0f);
}

void LostConnectionPopup::OnClose() {
    if (engine::GameObject* root = popup.Get()) root->SetActive(false);
    engine::Time::SetTimeScale(1.0f);
}
