#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/data/BackendRecords.h"

// Payloads whose records belong to the booster rules, the recorded ride, the opponent's
// profile and the special packs; those modules complete them.
struct Booster;
struct BotRecordingData;
struct OpponentInfoFirebase;
struct SpecialPackPurchaseReturnData;

// The hub on which the results of backend calls are published, on the main thread, once
// the reply has been parsed. Handlers run synchronously in subscription order; a handler
// subscribed twice runs twice. Keep the Subscription for as long as the listener lives.
// Failure events carry the call's failure text.
struct FbClientActions {
    FbClientActions() = delete;

    template <class... Args>
    using Event = engine::Event<Args...>;
    using Text = const std::string&;

    static Event<std::shared_ptr<PrefsData>> OnDownloadUserData;
    static Event<Text> OnDownloadUserDataFail;
    static Event<const Currency&> OnUpdateCurrencySuccess;
    static Event<const BoostersReturnData&> OnUpdateBoosters;
    // The booster the player or the opponent uses; null when the opponent draws none.
    static Event<const Booster*> OnUseBooster;
    static Event<const Booster*> OnBotUseBooster;
    static Event<const MatchReward&> OnLostMatchSuccess;
    static Event<const MatchReward&> OnFinishMatchSuccess;
    static Event<const std::vector<Lootbox>&> OnAddLootboxSuccess;
    // Also the failure of the won-duel and lost-duel calls.
    static Event<Text> OnAddLootboxFail;
    static Event<const std::vector<Lootbox>&> OnStartOpeningLootboxSuccess;
    static Event<Text> OnStartOpeningLootboxFail;
    static Event<const OpenLootboxReturnData&> OnOpenLootboxSuccess;
    static Event<Text> OnOpenLootboxFail;
    static Event<const OpenLootboxReturnData&> OnOpenLootboxWithHardSuccess;
    static Event<Text> OnOpenLootboxWithHardFail;
    static Event<const BikePartsSoft&> OnUpgradeBikePartSuccess;
    static Event<Text> OnUpgradeBikePartFailed;
    static Event<const BikePart&> OnEquipBikePartSuccess;
    static Event<Text> OnEquipBikePartFailed;
    static Event<const EnterChampionshipResult&> OnTryEnterChampionshipSuccess;
    static Event<Text> OnTryEnterChampionshipFailed;
    static Event<bool> OnEnterChampionshipSuccess;
    static Event<Text> OnEnterChampionshipFailed;
    static Event<const BotRecordingData&> OnGetBotInfoSuccess;
    static Event<Text> OnGetBotInfoFailed;
    static Event<const OpponentInfoFirebase&> OnGetOpponentInfoSuccess;
    static Event<Text> OnGetOpponentInfoFailed;
    static Event<const CollectRewardData&> OnCollectDailyRewardSuccess;
    // Also the failure of the ad daily reward, which has no failure event of its own.
    static Event<Text> OnCollectDailyRewardFail;
    static Event<const CollectAdDailyRewardData&> OnCollectAdDailyRewardSuccess;
    static Event<const UserAdStreakData&> OnReceiveUserAdStreakDataSuccess;
    static Event<Text> OnReceiveUserAdStreakDataFailed;
    static Event<const SpecialPackPurchaseReturnData&> OnBuySpecialPackSuccess;
    static Event<std::int32_t> OnSetCurrentPreset;
    static Event<> OnEnterJumpEventSuccess;
    static Event<const JumpEventWatchAdReturnData&> OnWatchJumpEventAdSuccess;
    static Event<const BoosterAdReturnData&> OnWatchBoostersAdSuccess;
    static Event<const RewardsReturnData&> OnReceiveRewardsSuccess;

    // Drops every handler of every event. Each engine runs it when it starts and stops.
    static void Reset();
};
