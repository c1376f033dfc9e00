// What the backend pays out for watched ads and the rating, and what it takes for a shop
// item bought with hard currency. None of these calls raises a fail event: every failure
// reaches the caller alone.
#include <string>
#include <utility>
#include <vector>

#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Records.h"
#include "game/services/analytics/AnalyticsManager.h"

namespace QEL::Firebase::Core {

namespace {
using CurrencyAction = std::function<void(const Currency&)>;

// The steps of a call answered with the new totals, raised on the currency event.
CallSteps<Currency> CurrencySteps(const char* function, std::optional<std::string> payload,
                                  CurrencyAction OnSuccess, FbFunctions::OnFailAction OnFail) {
    CallSteps<Currency> steps;
    steps.function = function;
    steps.payload = std::move(payload);
    steps.parse = Replies::Mapped<Currency>;
    steps.successEvent = [](const Currency& currency) {
        FbClientActions::OnUpdateCurrencySuccess.Raise(currency);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    return steps;
}

void BookHard(CallSteps<Currency>& steps) {
    steps.analytics.push_back(
        [](const Currency& currency) { AnalyticsManager::UpdateHardValue(currency.hard); });
}
void BookSoft(CallSteps<Currency>& steps) {
    steps.analytics.push_back(
        [](const Currency& currency) { AnalyticsManager::UpdateSoftValue(currency.soft); });
}
}  // namespace

void FbFunctions::TryToWatchAd(const std::string& adId, std::function<void(bool)> OnSuccess,
                               OnFailAction OnFail) {
    CallSteps<bool> steps;
    steps.function = "TryToWatchAd";
    steps.payload = adId;
    // Either value lets the video show; a text that does not read fails with itself.
    steps.parse = Replies::Boolean;
    if (OnSuccess) steps.onSuccess = [OnSuccess = std::move(OnSuccess)](const bool&) { OnSuccess(true); };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::AddRewardFromAd(const std::string& adId, CurrencyAction OnSuccess, OnFailAction OnFail) {
    Run(CurrencySteps("AddRewardFromAd", adId, std::move(OnSuccess), std::move(OnFail)));
}

void FbFunctions::AddLootboxTimeFromAd(const std::string& adId,
                                       std::function<void(const std::vector<Lootbox>&)> OnSuccess,
                                       OnFailAction OnFail) {
    CallSteps<std::vector<Lootbox>> steps;
    steps.function = "AddLootboxTimeFromAd";
    steps.payload = adId;
    steps.parse = Replies::Mapped<std::vector<Lootbox>>;
    steps.successEvent = [](const std::vector<Lootbox>& slots) {
        FbClientActions::OnAddLootboxSuccess.Raise(slots);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::AddRewardForRate(CurrencyAction OnSuccess, OnFailAction OnFail) {
    // No data at all: the rating is the call itself.
    auto steps = CurrencySteps("OnAddRateReward", std::nullopt, std::move(OnSuccess), std::move(OnFail));
    BookHard(steps);
    BookSoft(steps);
    Run(std::move(steps));
}

void FbFunctions::PurchaseWithHard(const std::string& iapId, CurrencyAction OnSuccess, OnFailAction OnFail) {
    auto steps = CurrencySteps("OnPurchaseWithHard", iapId, std::move(OnSuccess), std::move(OnFail));
    BookHard(steps);
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
