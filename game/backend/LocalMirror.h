#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/backend/SpecialPackRecords.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/PrefsData.h"

namespace QEL::Firebase {

// Keeps the profile in memory (Prefs::data) in step with every backend result published
// on FbClientActions: whole profiles are installed, the other replies patch named fields.
//
// Order matters: the mirror must be the first listener of each event it handles, so that
// every other listener (screens, the booster rules, the bike materials...) already reads
// the new state in Prefs::data. The backend client object subscribes it when it is
// created, which the start-up does before any screen exists (FbManager::Instance()); a
// listener found ahead of it is reported as an error.
class LocalMirror {
public:
    LocalMirror() = delete;

    // Subscribes the handlers, in the order below; the caller keeps them.
    static engine::SubscriptionBag Subscribe();

    // The handlers, in subscription order.
    static void OnDownloadUserData(std::shared_ptr<PrefsData> profile);
    static void OnUpdateCurrencySuccess(const Currency& currency);
    static void OnUpdateBoosters(const BoostersReturnData& boosters);
    static void OnFinishMatchSuccess(const MatchReward& reward);
    static void OnLostMatchSuccess(const MatchReward& reward);
    static void OnAddLootboxSuccess(const std::vector<Lootbox>& lootboxes);
    static void OnStartOpeningLootboxSuccess(const std::vector<Lootbox>& lootboxes);
    static void OnOpenLootboxSuccess(const OpenLootboxReturnData& reply);
    static void OnOpenLootboxWithHardSuccess(const OpenLootboxReturnData& reply);
    static void OnUpgradeBikePartSuccess(const BikePartsSoft& reply);
    static void OnEquipBikePartSuccess(const BikePart& part);
    static void OnTryEnterChampionshipSuccess(const EnterChampionshipResult& result);
    static void OnEnterChampionshipSuccess(bool entered);
    static void OnCollectDailyRewardSuccess(const CollectRewardData& reply);
    static void OnCollectAdDailyRewardSuccess(const CollectAdDailyRewardData& reply);
    static void OnBuySpecialPackSuccess(const SpecialPackPurchaseReturnData& reply);
    static void OnReceiveUserAdStreakDataSuccess(const UserAdStreakData& reply);
    static void OnReceiveRewardsSuccess(const RewardsReturnData& reply);
    static void OnWatchJumpEventAdSuccess(const JumpEventWatchAdReturnData& reply);
    static void OnWatchBoostersAdSuccess(const BoosterAdReturnData& reply);

private:
    static void ApplyMatchReward(const MatchReward& reward);
    // Replaces the profile with a reply's userData, as it comes (no tutorial fix-up, no
    // player id).
    static void InstallAsItComes(const std::shared_ptr<PrefsData>& profile, const char* from);
    // Passes a reply's whole profile on to every listener of OnDownloadUserData.
    static void RaiseDownloadUserData(const std::shared_ptr<PrefsData>& profile, const char* from);
};

}  // namespace QEL::Firebase
