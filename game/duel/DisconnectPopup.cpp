/*
 * Shows the reason of a disconnection over a paused game and brings the player back to the main
 * menu. The hub's event leads to ShowPopup, which stops time, and the button's callback starts it
 * again through OnClose.
 */
#include "game/duel/DisconnectPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/duel/match/NetworkClientActions.h"

namespace {
constexpr const char* kMainMenu = "MainMenu";
}

void DisconnectPopup::Awake() {
    OneButtonPopup::Awake();
    // The popup has to outlive the scene change that ShowPopup starts, or the button that restores
    // the time scale would vanish with the old scene.
    engine::DontDestroyOnLoad(&gameObject());
    engine::Handle<DisconnectPopup> self(this);
    disconnected_ =
        NetworkClientActions::OnDisconnectedFromServer().Subscribe([self](const std::string& message) {
            if (auto* p = self.Get()) p->ShowPopup(message);
        });
}

void DisconnectPopup::ShowPopup(const std::string& message) {
    engine::Time::SetTimeScale(0.0f);
    engine::Handle<DisconnectPopup> self(this);
    Show("disconnected\n\n" + message, "Close", [self] {
        if (auto* p = self.Get()) p->OnClose();
    });
    if (engine::SceneManager::GetActiveScene().name() != kMainMenu)
        engine::SceneManager::LoadScene(kMainMenu);
}

void DisconnectPopup::OnClose() { engine::Time::SetTimeScale(1.0f); }
