/*
 * Shows the player's name at creation and again whenever a new one is set, with both paths going
 * through ShowName so that markup in a name is escaped.
 */
#include "game/menus/framework/TopBarController.h"

#include "engine/ui/RichText.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"

void TopBarController::Awake() {
    ShowName(NetworkClient::PlayerName());
    subscriptions += NetworkClientActions::OnSetPlayerName().Subscribe(
        [this](const std::string& name) { ShowName(name); });
    CurrencyBarController::Awake();
}

void TopBarController::ShowName(const std::string& name) {
    if (auto* label = textPlayerName.Get()) label->RefreshExplicit(engine::ui::EscapeRichText(name));
}
