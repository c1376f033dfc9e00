// The longest-jump event's attempts, landings and ad attempts, and the boosters: the ad
// booster, a purchase with hard currency and a use at the start of a duel. None of them
// has a fail event; a failure reaches the caller's OnFail alone.
#include <string>
#include <utility>

#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/services/analytics/AnalyticsManager.h"

namespace QEL::Firebase::Core {

namespace {
// The request of a booster purchase or use: the encrypted booster configuration as the
// remote configuration holds it, passed on unread.
std::string BoosterRequest(std::int32_t boosterId, std::int32_t packId) {
    return Payloads::RequestRecord(BoosterData{FbRemoteConfig::boostersConfigData, boosterId, packId});
}
}  // namespace

void FbFunctions::EnterJumpEvent(std::function<void()> OnSuccess, OnFailAction OnFail) {
    CallSteps<bool> steps;
    steps.function = "OnEnterJumpEvent";
    // Either boolean is a success; anything else fails with its own text.
    steps.parse = Replies::Boolean;
    // The caller takes the attempt off the profile before the badge hears of the entry.
    steps.callbackBeforeEvent = true;
    if (OnSuccess) steps.onSuccess = [OnSuccess = std::move(OnSuccess)](const bool&) { OnSuccess(); };
    steps.successEvent = [](const bool&) { FbClientActions::OnEnterJumpEventSuccess.Raise(); };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::PlayerLandedInJumpEvent(float distance, std::int32_t difficultyId,
                                          std::function<void(const EventRewardReturnData&)> OnSuccess,
                                          OnFailAction OnFail) {
    CallSteps<EventRewardReturnData> steps;
    steps.function = "OnPlayerLandedInJumpEvent";
    steps.payload = Payloads::RequestRecord(
        JumpEventData{FbRemoteConfig::longestJumpDifficultiesData, distance, difficultyId});
    steps.parse = Replies::MappedWithProfile<EventRewardReturnData>;
    // No event: the jump ride installs the new profile itself.
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::WatchJumpEventAd(std::function<void(const JumpEventWatchAdReturnData&)> OnSuccess,
                                   OnFailAction OnFail) {
    CallSteps<JumpEventWatchAdReturnData> steps;
    steps.function = "OnWatchJumpEventAd";
    steps.payload = FbRemoteConfig::longestJumpData;
    steps.parse = Replies::EngineParsed<JumpEventWatchAdReturnData>;
    steps.successEvent = [](const JumpEventWatchAdReturnData& data) {
        FbClientActions::OnWatchJumpEventAdSuccess.Raise(data);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::WatchFreeBoosterAd(std::function<void(const BoosterAdReturnData&)> OnSuccess,
                                     OnFailAction OnFail) {
    CallSteps<BoosterAdReturnData> steps;
    steps.function = "OnWatchFreeBoosterAd";
    steps.payload = FbRemoteConfig::boostersConfigData;
    steps.parse = Replies::EngineParsed<BoosterAdReturnData>;
    steps.successEvent = [](const BoosterAdReturnData& data) {
        FbClientActions::OnWatchBoostersAdSuccess.Raise(data);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::BuyBooster(std::int32_t boosterId, std::int32_t packId,
                             std::function<void(const BoostersReturnData&)> OnSuccess, OnFailAction OnFail) {
    CallSteps<BoostersReturnData> steps;
    steps.function = "OnBuyBooster";
    steps.payload = BoosterRequest(boosterId, packId);
    steps.parse = Replies::Mapped<BoostersReturnData>;
    // Booked against the old hard total, before the currency update installs the new one.
    steps.analytics.push_back(
        [](const BoostersReturnData& reply) { AnalyticsManager::UpdateHardValue(reply.hard); });
    // The reply carries no soft total: the update keeps the one the profile has.
    steps.successEvent = [](const BoostersReturnData& reply) {
        Currency currency;
        currency.soft = Prefs::data ? Prefs::data->soft : 0.0f;
        currency.hard = reply.hard;
        currency.userJumpEventAttempts = 0;
        FbClientActions::OnUpdateCurrencySuccess.Raise(currency);
        FbClientActions::OnUpdateBoosters.Raise(reply);
    };
    steps.onSuccess = std::move(OnSuccess);
    steps.closing.push_back([boosterId, packId](const BoostersReturnData&) {
        AnalyticsManager::LogEvent(
            "booster_purchase_hard_" + Payloads::Number(boosterId + 1) + "_" + Payloads::Number(packId + 1),
            LogTo::All);
    });
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::UseBooster(std::int32_t boosterId, std::function<void(const BoostersReturnData&)> OnSuccess,
                             OnFailAction OnFail) {
    CallSteps<BoostersReturnData> steps;
    steps.function = "OnUseBooster";
    // A use names no pack.
    steps.payload = BoosterRequest(boosterId, 0);
    steps.parse = Replies::Mapped<BoostersReturnData>;
    steps.successEvent = [](const BoostersReturnData& reply) {
        FbClientActions::OnUpdateBoosters.Raise(reply);
    };
    steps.onSuccess = std::move(OnSuccess);
    // The championship is read as the step runs, not when the use was sent.
    steps.closing.push_back([boosterId](const BoostersReturnData& reply) {
        if (!reply.boosterUsed) return;
        const std::int32_t championship = Prefs::data ? Prefs::data->currentChampionship : 0;
        AnalyticsManager::LogEvent(
            "booster_used_" + Payloads::Number(championship + 1) + "_" + Payloads::Number(boosterId + 1),
            LogTo::All);
    });
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
