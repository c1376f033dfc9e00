/*
 * Fills the main menu's name and online labels from the match client and its hub events. Awake
 * draws the name the client already has, and Start subscribes to later changes.
 */
#include "game/duel/MainMenuOnlineController.h"

#include <string>

#include "engine/format/NumberFormat.h"
#include "engine/ui/RichText.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"

// The subscription only brings names raised after it, so the present one has to be read here.
void MainMenuOnlineController::Awake() { OnSetPlayerName(NetworkClient::PlayerName()); }

void MainMenuOnlineController::Start() {
    engine::Handle<MainMenuOnlineController> self(this);
    subscriptions_.push_back(NetworkClientActions::OnUpdateOnlineCount().Subscribe([self](int count) {
        if (auto* c = self.Get()) c->OnUpdateOnlineCount(count);
    }));
    subscriptions_.push_back(
        NetworkClientActions::OnSetPlayerName().Subscribe([self](const std::string& name) {
            if (auto* c = self.Get()) c->OnSetPlayerName(name);
        }));
}

void MainMenuOnlineController::OnUpdateOnlineCount(int count) {
    if (engine::Text* t = onlineCount.Get()) t->SetText("Online: " + engine::NumberFormat::ToString(count));
}

void MainMenuOnlineController::OnSetPlayerName(const std::string& name) {
    // A name may contain markup characters. Escaping them makes a name such as <b>Max show as
    // typed instead of turning bold.
    if (engine::Text* t = playerName.Get()) t->SetText(engine::ui::EscapeRichText(name));
}
