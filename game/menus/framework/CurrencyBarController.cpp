/*
 * Writes two balances into text fields. Awake subscribes to five backend events and then fills the
 * texts once from the profile in memory; after that each handler takes the balances from its
 * event's payload or from the profile and passes them to Show or ShowSoft. The callbacks capture
 * this, so they must not outlive the bar, which is why their subscriptions are kept in its own
 * bag.
 */
#include "game/menus/framework/CurrencyBarController.h"

#include "game/core/data/CurrencyText.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"

using QEL::Firebase::Prefs;

void CurrencyBarController::Awake() {
    subscriptions += FbClientActions::OnDownloadUserData.Subscribe(
        [this](std::shared_ptr<PrefsData> data) { OnDownloadUserData(data); });
    subscriptions += FbClientActions::OnUpdateCurrencySuccess.Subscribe(
        [this](const Currency& currency) { OnUpdateCurrencySuccess(currency); });
    subscriptions += FbClientActions::OnUpgradeBikePartSuccess.Subscribe(
        [this](const BikePartsSoft& reply) { OnUpgradeBikePartSuccess(reply); });
    subscriptions += FbClientActions::OnOpenLootboxSuccess.Subscribe(
        [this](const OpenLootboxReturnData& reply) { OnOpenLootbox(reply); });
    // Both ways of opening a crate reply with the same type, so they share one handler.
    subscriptions += FbClientActions::OnOpenLootboxWithHardSuccess.Subscribe(
        [this](const OpenLootboxReturnData& reply) { OnOpenLootbox(reply); });
    // Shows a profile that is already in memory without waiting for the next event.
    ShowFromProfile();
}

void CurrencyBarController::Show(float soft, float hard) {
    ShowSoft(soft);
    // A text that isn't there is skipped, so a bar can show just one of the balances.
    if (auto* text = textHard.Get()) text->SetText(kordavin::CurrencyText(hard));
}

void CurrencyBarController::ShowSoft(float soft) {
    if (auto* text = textSoft.Get()) text->SetText(kordavin::CurrencyText(soft));
}

void CurrencyBarController::ShowFromProfile() {
    if (!Prefs::initialized) return;
    Prefs::WithData([this](const PrefsData& data) { Show(data.soft, data.hard); });
}

void CurrencyBarController::OnDownloadUserData(const std::shared_ptr<PrefsData>& data) {
    // A null profile is ignored, so the last balances stay on show instead of turning to zero.
    if (data) Show(data->soft, data->hard);
}

void CurrencyBarController::OnUpdateCurrencySuccess(const Currency& currency) {
    Show(currency.soft, currency.hard);
}

// The reply carries the soft left, which the mirror has written into the profile; the
// hard balance is not touched by an upgrade.
void CurrencyBarController::OnUpgradeBikePartSuccess(const BikePartsSoft&) {
    Prefs::WithData([this](const PrefsData& data) { ShowSoft(data.soft); });
}

void CurrencyBarController::OnOpenLootbox(const OpenLootboxReturnData& reply) {
    if (reply.userData) Show(reply.userData->soft, reply.userData->hard);
}
