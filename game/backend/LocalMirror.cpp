/*
 * Brings the profile in Prefs::data up to date with backend replies, by one of two routes. A reply
 * with a whole profile replaces the object: crate openings do so directly, while rewards and
 * special packs raise the download event again, so that their profile passes through
 * OnDownloadUserData. The other profile replies patch fields through Profile(), which yields null
 * until a first profile is installed. The result of an attempt to enter a championship is kept in
 * FbManager instead.
 */
#include "game/backend/LocalMirror.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/backend/FbManager.h"
#include "game/backend/SpecialPackRecords.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/duel/match/NetworkClient.h"
#include "game/menus/divisions/GlobalRanksMenuController.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/social/FacebookManager.h"
#include "game/services/sound/SoundsController.h"

namespace QEL::Firebase {

namespace {

// The profile a patch applies to; none before the first sign-in, when a patch has
// nothing to change.
PrefsData* Profile(const char* from) {
    // The pointer handed out does not own the profile. Fetch it anew in each handler and don't
    // keep it, because a download or a crate opening puts another object behind Prefs::data.
    if (!Prefs::data) {
        engine::Debug::LogWarning(std::string("[FbManager] ") + from +
                                  " arrived before any profile; ignored");
        return nullptr;
    }
    return Prefs::data.get();
}

// Subscribes `handler` to `event`, telling if some other listener got there first.
template <class Event, class Handler>
engine::Subscription First(Event& event, const char* name, Handler handler) {
    // Asked before subscribing, since afterwards the mirror's own handler would count as a
    // listener. The error is only a report: the handler is subscribed either way.
    if (event.HasSubscribers()) {
        engine::Debug::LogError(std::string("[FbManager] FbClientActions.") + name +
                                " has a listener ahead of the local mirror; it will read the profile before "
                                "the reply is applied");
    }
    return event.Subscribe(std::move(handler));
}
}  // namespace

engine::SubscriptionBag LocalMirror::Subscribe() {
    using Hub = FbClientActions;
    engine::SubscriptionBag bag;
    // The reward and special pack handlers further down depend on this subscription: they only
    // raise this event, and it is this handler that installs their profile.
    bag += First(Hub::OnDownloadUserData, "OnDownloadUserData", &LocalMirror::OnDownloadUserData);
    bag +=
        First(Hub::OnUpdateCurrencySuccess, "OnUpdateCurrencySuccess", &LocalMirror::OnUpdateCurrencySuccess);
    bag += First(Hub::OnUpdateBoosters, "OnUpdateBoosters", &LocalMirror::OnUpdateBoosters);
    bag += First(Hub::OnFinishMatchSuccess, "OnFinishMatchSuccess", &LocalMirror::OnFinishMatchSuccess);
    bag += First(Hub::OnLostMatchSuccess, "OnLostMatchSuccess", &LocalMirror::OnLostMatchSuccess);
    bag += First(Hub::OnAddLootboxSuccess, "OnAddLootboxSuccess", &LocalMirror::OnAddLootboxSuccess);
    bag += First(Hub::OnStartOpeningLootboxSuccess, "OnStartOpeningLootboxSuccess",
                 &LocalMirror::OnStartOpeningLootboxSuccess);
    bag += First(Hub::OnOpenLootboxSuccess, "OnOpenLootboxSuccess", &LocalMirror::OnOpenLootboxSuccess);
    bag += First(Hub::OnOpenLootboxWithHardSuccess, "OnOpenLootboxWithHardSuccess",
                 &LocalMirror::OnOpenLootboxWithHardSuccess);
    bag += First(Hub::OnUpgradeBikePartSuccess, "OnUpgradeBikePartSuccess",
                 &LocalMirror::OnUpgradeBikePartSuccess);
    bag += First(Hub::OnEquipBikePartSuccess, "OnEquipBikePartSuccess", &LocalMirror::OnEquipBikePartSuccess);
    bag += First(Hub::OnTryEnterChampionshipSuccess, "OnTryEnterChampionshipSuccess",
                 &LocalMirror::OnTryEnterChampionshipSuccess);
    bag += First(Hub::OnEnterChampionshipSuccess, "OnEnterChampionshipSuccess",
                 &LocalMirror::OnEnterChampionshipSuccess);
    bag += First(Hub::OnCollectDailyRewardSuccess, "OnCollectDailyRewardSuccess",
                 &LocalMirror::OnCollectDailyRewardSuccess);
    bag += First(Hub::OnCollectAdDailyRewardSuccess, "OnCollectAdDailyRewardSuccess",
                 &LocalMirror::OnCollectAdDailyRewardSuccess);
    bag +=
        First(Hub::OnBuySpecialPackSuccess, "OnBuySpecialPackSuccess", &LocalMirror::OnBuySpecialPackSuccess);
    bag += First(Hub::OnReceiveUserAdStreakDataSuccess, "OnReceiveUserAdStreakDataSuccess",
                 &LocalMirror::OnReceiveUserAdStreakDataSuccess);
    bag +=
        First(Hub::OnReceiveRewardsSuccess, "OnReceiveRewardsSuccess", &LocalMirror::OnReceiveRewardsSuccess);
    bag += First(Hub::OnWatchJumpEventAdSuccess, "OnWatchJumpEventAdSuccess",
                 &LocalMirror::OnWatchJumpEventAdSuccess);
    bag += First(Hub::OnWatchBoostersAdSuccess, "OnWatchBoostersAdSuccess",
                 &LocalMirror::OnWatchBoostersAdSuccess);
    return bag;
}

// The tutorial fix-up writes into the shared object, so a reply that still holds the profile sees
// the new step too. A completed tutorial at step 7 moves to 21, one at step 25 stays, and an
// unfinished one at step 7 stays at 7.
void LocalMirror::OnDownloadUserData(std::shared_ptr<PrefsData> profile) {
    if (!profile) {
        engine::Debug::LogWarning("[FbManager] a profile event without a profile; the profile is kept");
        return;
    }
    // The tutorial fix-up: a completed tutorial never resumes at one of its steps.
    if (profile->mvpTutorialCompleted && profile->currentTutorialStep <= 20)
        profile->currentTutorialStep = 21;
    Prefs::data = std::move(profile);
    // Comes after the install, so whatever it reads from Prefs::data belongs to the new profile.
    NetworkClient::SetPlayerId();
}

void LocalMirror::OnUpdateCurrencySuccess(const Currency& currency) {
    PrefsData* p = Profile("a currency update");
    if (!p) return;
    // Both amounts are totals, not differences, so a sender that knows just one must fill in the
    // other from the profile, as BuyBooster does with soft. With 3 bought attempts in the profile,
    // an update carrying 0 attempts leaves the 3; this event therefore can't reset them to zero.
    p->soft = currency.soft;
    p->hard = currency.hard;
    // 0 means "unchanged".
    if (currency.userJumpEventAttempts != 0) p->jumpEventBoughtAttempts = currency.userJumpEventAttempts;
}

void LocalMirror::OnUpdateBoosters(const BoostersReturnData& boosters) {
    // Only the counts are taken. The hard total of a purchase arrives through the currency update
    // that BuyBooster raises just before this event.
    if (PrefsData* p = Profile("a booster update")) p->boostersCount = boosters.boosters;
}

void LocalMirror::OnFinishMatchSuccess(const MatchReward& reward) { ApplyMatchReward(reward); }
void LocalMirror::OnLostMatchSuccess(const MatchReward& reward) { ApplyMatchReward(reward); }

void LocalMirror::ApplyMatchReward(const MatchReward& reward) {
    PrefsData* p = Profile("a match reward");
    if (!p) return;
    // The list is optional in the profile and must exist before a crate can be appended. It is
    // created even when no crate was won, so it is present, perhaps empty, after any applied
    // reward.
    if (!p->lootboxes) p->lootboxes.emplace();
    // -99: no crate won; other negative ids: won, but every slot is full.
    if (reward.lootbox.lootBoxId >= 0) p->lootboxes->push_back(reward.lootbox);
    p->soft = static_cast<float>(reward.currentSoft);
    p->rankPoints = reward.currentRankPoints;
    // Read before the overwrite, to tell a rise from a repeat. Going from 2 to 3 logs
    // league_unlock_4, as the event name counts from one; an equal or lower value logs nothing but
    // is still stored.
    const std::int32_t previous = p->maxChampionship;
    p->maxChampionship = reward.userMaxChampionshop;
    if (p->maxChampionship > previous) {
        AnalyticsManager::LogEvent("league_unlock_" + std::to_string(p->maxChampionship + 1), LogTo::All);
    }
    // Outside the branch above, so both calls run after each applied reward, with or without a new
    // league.
    FacebookManager::LogUnlockLeagueEvent();
    GlobalRanksMenuController::ResetRefreshTrigger();
}

void LocalMirror::OnAddLootboxSuccess(const std::vector<Lootbox>& lootboxes) {
    if (PrefsData* p = Profile("a crate list")) p->lootboxes = lootboxes;
}

void LocalMirror::OnStartOpeningLootboxSuccess(const std::vector<Lootbox>& lootboxes) {
    // The reply lists every slot, so the whole list is replaced and no slot has to be searched
    // for.
    if (PrefsData* p = Profile("a crate list")) p->lootboxes = lootboxes;
}

void LocalMirror::InstallAsItComes(const std::shared_ptr<PrefsData>& profile, const char* from) {
    if (!profile) {
        engine::Debug::LogWarning(std::string("[FbManager] ") + from +
                                  " carried no profile; the profile is kept");
        return;
    }
    // The reply and Prefs::data now share one object: later patches show through a reply that is
    // still held. No download event is raised, so its listeners don't hear of this profile.
    Prefs::data = profile;
}

void LocalMirror::OnOpenLootboxSuccess(const OpenLootboxReturnData& reply) {
    InstallAsItComes(reply.userData, "a crate opening");
}

void LocalMirror::OnOpenLootboxWithHardSuccess(const OpenLootboxReturnData& reply) {
    InstallAsItComes(reply.userData, "a crate opening");
}

void LocalMirror::OnUpgradeBikePartSuccess(const BikePartsSoft& reply) {
    PrefsData* p = Profile("a part upgrade");
    if (!p) return;
    SoundsController::Play("upgrade_part");
    // Matched by part type alone, and the entry found is replaced whole: anything the reply leaves
    // out of it is gone from the profile.
    auto it = std::find_if(p->bikeParts.begin(), p->bikeParts.end(),
                           [&](const BikeParts& parts) { return parts.partType == reply.parts.partType; });
    // A part type the profile lacks gets its entry, so the profile keeps one per type.
    if (it == p->bikeParts.end()) {
        p->bikeParts.push_back(reply.parts);
    } else {
        *it = reply.parts;
    }
    p->soft = reply.soft;
}

void LocalMirror::OnEquipBikePartSuccess(const BikePart& part) {
    PrefsData* p = Profile("a part equip");
    if (!p) return;
    auto it = std::find_if(p->bikeParts.begin(), p->bikeParts.end(),
                           [&](const BikeParts& parts) { return parts.partType == part.partType; });
    // Unlike an upgrade, this reply holds a single part and not a full entry, so there is nothing
    // to add for an absent type.
    if (it == p->bikeParts.end()) {
        engine::Debug::LogWarning(
            "[FbManager] an equip reply for a part type the profile does not hold; ignored");
        return;
    }
    // The preset is the one the profile has when the reply arrives.
    it->SetCurrentEquipped(p->currentPartsPreset, part.partId);
}

void LocalMirror::OnTryEnterChampionshipSuccess(const EnterChampionshipResult& result) {
    AnalyticsManager::LogEvent("duels_start_" + std::to_string(result.championshipId + 1), LogTo::All);
    // Needs no profile, so it is stored even before the first one. The ride count waits for
    // OnEnterChampionshipSuccess.
    FbManager::enterChampionshipResult = result;
}

void LocalMirror::OnEnterChampionshipSuccess(bool entered) {
    if (!entered) return;
    // A step rather than a total: each confirmation adds one ride, so the event must be raised
    // once per entry.
    if (PrefsData* p = Profile("an entry confirmation")) p->currentRide += 1;
}

void LocalMirror::RaiseDownloadUserData(const std::shared_ptr<PrefsData>& profile, const char* from) {
    if (!profile) {
        engine::Debug::LogWarning(std::string("[FbManager] ") + from +
                                  " carried no profile; the profile is kept");
        return;
    }
    // Going through the event gives the profile its tutorial fix-up and player id, and lets other
    // listeners of the download react. The null check above keeps an empty profile from reaching
    // them.
    FbClientActions::OnDownloadUserData.Raise(profile);
}

void LocalMirror::OnCollectDailyRewardSuccess(const CollectRewardData& reply) {
    RaiseDownloadUserData(reply.userData, "a daily reward");
}

void LocalMirror::OnCollectAdDailyRewardSuccess(const CollectAdDailyRewardData& reply) {
    RaiseDownloadUserData(reply.userData, "an ad daily reward");
}

void LocalMirror::OnBuySpecialPackSuccess(const SpecialPackPurchaseReturnData& reply) {
    RaiseDownloadUserData(reply.userData, "a special pack");
}

void LocalMirror::OnReceiveUserAdStreakDataSuccess(const UserAdStreakData& reply) {
    PrefsData* p = Profile("an ad streak update");
    if (!p) return;
    p->streakAdsWatched = reply.streakAdsWatched;
    p->streakRewardsClaimed = reply.streakRewardsClaimed;
    p->lastAdStreakDate = reply.lastAdStreakDate;
}

void LocalMirror::OnReceiveRewardsSuccess(const RewardsReturnData& reply) {
    RaiseDownloadUserData(reply.userData, "a division reward");
}

void LocalMirror::OnWatchJumpEventAdSuccess(const JumpEventWatchAdReturnData& reply) {
    PrefsData* p = Profile("a jump-event ad reward");
    if (!p) return;
    // The reply's values overwrite the counters, so applying it twice changes nothing more. Bought
    // attempts are separate and change through the currency update.
    p->jumpEventAdAttemptsReceived = reply.received;
    p->jumpEventAdsWatched = reply.watched;
    p->jumpEventFreeAttempts = reply.attempts;
}

void LocalMirror::OnWatchBoostersAdSuccess(const BoosterAdReturnData& reply) {
    PrefsData* p = Profile("a booster ad reward");
    if (!p) return;
    // WatchFreeBoosterAd raises no OnUpdateBoosters, so the counts have to be set here along with
    // the ad fields.
    p->boostersCount = reply.boosters;
    p->boostersAdReset = reply.boostersAdReset;
    p->boostersAdsWatched = reply.boostersAdsWatched;
}

}  // namespace QEL::Firebase
