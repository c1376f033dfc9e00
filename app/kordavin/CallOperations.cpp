/*
 * Maps the operation names of --call to backend calls. FindCallOperation looks a name up in
 * kOperations, and the row's maker checks the argument text and returns a CallStart that holds the
 * parsed values, or an empty one with a reason. Running the CallStart sends the call through
 * FbFunctions, and the reply or the failure comes back through CallDone as one line of text.
 * WithInts, Plain and WithText take the sending function as a template argument, so a new
 * operation of those shapes needs only that function and a row; Landed parses for itself because
 * it mixes a decimal with a whole number.
 */
#include "app/kordavin/CallOperations.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/format/NumberFormat.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/remote/FbRemoteConfig.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

std::string Amount(float value) { return engine::NumberFormat::ToString(value); }

// The failure callback the operations share. It keeps its own copy of done, so the same done can
// also go into the success callback.
FbFunctions::OnFailAction Failed(const CallDone& done) {
    return [done](const std::string& text) { done(false, "failed: " + text); };
}

// The comma-separated whole numbers of an operation's arguments, exactly N of them.
template <std::size_t N>
std::optional<std::array<std::int32_t, N>> ReadInts(std::string_view text) {
    std::array<std::int32_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = text.find(',');
        // The last part takes all the text that is left, so a surplus number is not silently
        // dropped. With N = 2, "0,1" is read as "0" and then "1", while "0,1,2" leaves "1,2" for
        // the number parser to judge.
        const std::string_view part = i + 1 < N ? text.substr(0, comma) : text;
        // Too few numbers show as a missing comma before the last part. Returning here also keeps
        // comma + 1 below from wrapping round to 0, which it would do for npos.
        if ((i + 1 < N && comma == std::string_view::npos)) return std::nullopt;
        auto value = engine::NumberParse::Int(part);
        if (!value) return std::nullopt;
        out[i] = *value;
        if (i + 1 < N) text.remove_prefix(comma + 1);
    }
    return out;
}

// An operation of N whole-number arguments: `Send` makes the call with them.
template <std::size_t N, void (*Send)(const std::array<std::int32_t, N>&, CallDone)>
CallStart WithInts(std::string_view arguments, std::string& reason) {
    // Parsed when the CallStart is made rather than when it runs, so that bad arguments are
    // refused before a call goes out.
    auto values = ReadInts<N>(arguments);
    if (!values) {
        // Written to follow the operation's name, which CallItem::Make puts in front. For N = 2
        // and the argument 5 it reads: needs 2 whole numbers separated by commas, not '5'.
        reason = "needs " + std::to_string(N) + " whole number" + (N == 1 ? "" : "s") +
                 (N > 1 ? " separated by commas" : "") + ", not '" + std::string(arguments) + "'";
        return {};
    }
    // The numbers are copied into the lambda, because the local array is gone by the time the call
    // starts.
    return [values = *values](CallDone done) { Send(values, std::move(done)); };
}

// An operation without arguments.
template <void (*Send)(CallDone)>
CallStart Plain(std::string_view arguments, std::string& reason) {
    // Text after the colon is refused rather than ignored, so CollectDailyReward:3 does not pass
    // for a plain call. A bare colon with nothing after it leaves the arguments empty and is
    // accepted.
    if (!arguments.empty()) {
        reason = "takes no arguments, not '" + std::string(arguments) + "'";
        return {};
    }
    return [](CallDone done) { Send(std::move(done)); };
}

// ---- the jump event and the boosters

void EnterJumpEvent(CallDone done) {
    FbFunctions::EnterJumpEvent(
        [done] {
            // As the event menu does: a free attempt first, else a bought one.
            if (auto& p = Prefs::data) {
                // The reply carries no counts, so the profile's own are lowered here, at most one
                // of them: 2 free and 3 bought become 1 and 3, and 0 free and 3 bought become 0
                // and 2. The balances CallItem prints afterwards then show the spent attempt. A
                // failed call goes to the other callback and leaves both as they were.
                if (p->jumpEventFreeAttempts > 0) {
                    p->jumpEventFreeAttempts -= 1;
                } else if (p->jumpEventBoughtAttempts > 0) {
                    p->jumpEventBoughtAttempts -= 1;
                }
            }
            done(true, "ok: an attempt spent");
        },
        Failed(done));
}

CallStart Landed(std::string_view arguments, std::string& reason) {
    const std::size_t comma = arguments.find(',');
    // Without a comma the whole text is read as the distance and the difficulty stays empty, so
    // 75.5 alone is refused just like a malformed number.
    const auto distance = engine::NumberParse::Float(arguments.substr(0, comma));
    const auto difficulty = comma == std::string_view::npos
                                ? std::nullopt
                                : engine::NumberParse::Int(arguments.substr(comma + 1));
    if (!distance || !difficulty) {
        reason = "needs a distance in metres and a difficulty id, such as 75.5,0, not '" +
                 std::string(arguments) + "'";
        return {};
    }
    // Takes the parsed values out of their optionals, which the test above has shown to be filled.
    return [distance = *distance, difficulty = *difficulty](CallDone done) {
        FbFunctions::PlayerLandedInJumpEvent(
            distance, difficulty,
            [done](const EventRewardReturnData& reply) {
                // As the jump ride does: the landing's profile replaces the profile whole.
                Prefs::data = reply.userData;
                done(true, "ok: crate " + reply.reward.box_name + " with soft " + Amount(reply.reward.soft) +
                               ", hard " + Amount(reply.reward.hard) + " and " +
                               std::to_string(reply.reward.cardsInLootbox.size()) + " cards");
            },
            Failed(done));
    };
}

// From here on the callbacks only turn their replies into text. In this table's operations,
// EnterJumpEvent and PlayerLandedInJumpEvent are the ones whose callbacks write Prefs::data
// themselves.
void WatchJumpEventAd(CallDone done) {
    FbFunctions::WatchJumpEventAd(
        [done](const JumpEventWatchAdReturnData& reply) {
            done(true, "ok: ads watched " + std::to_string(reply.watched) + ", attempts given " +
                           std::to_string(reply.received));
        },
        Failed(done));
}

void WatchFreeBoosterAd(CallDone done) {
    FbFunctions::WatchFreeBoosterAd(
        [done](const BoosterAdReturnData& reply) {
            done(true, "ok: booster " + std::to_string(reply.boosterId) + " won, ads today " +
                           std::to_string(reply.boostersAdsWatched));
        },
        Failed(done));
}

// The numbers arrive in the order of the argument pattern in kOperations, here BOOSTER and then
// PACK. Changing one order means changing the other, since both are plain integers and the
// compiler would not notice a swap.
void BuyBooster(const std::array<std::int32_t, 2>& a, CallDone done) {
    FbFunctions::BuyBooster(
        a[0], a[1],
        [done](const BoostersReturnData& reply) { done(true, "ok: boosters " + CountsText(reply.boosters)); },
        Failed(done));
}

void UseBooster(const std::array<std::int32_t, 1>& a, CallDone done) {
    FbFunctions::UseBooster(
        a[0],
        [done](const BoostersReturnData& reply) {
            // A reply that says no booster was used is still an answered call, so it is reported
            // as a success with its own wording.
            done(true, std::string(reply.boosterUsed ? "ok: used" : "ok: none used") + ", boosters " +
                           CountsText(reply.boosters));
        },
        Failed(done));
}

// ---- the garage, the crates, the daily rewards, the ads and the shop

// An operation of one text argument (an ad unit id, a shop item id).
template <void (*Send)(const std::string&, CallDone)>
CallStart WithText(std::string_view arguments, std::string& reason) {
    // Only emptiness is checked; other text goes on as typed, commas and further colons included.
    // Whether such an id exists is not tested here.
    if (arguments.empty()) {
        reason = "needs a text argument";
        return {};
    }
    // Copied into a string, because the view points into the caller's text, which need not live
    // until the call starts.
    return [text = std::string(arguments)](CallDone done) { Send(text, std::move(done)); };
}

// Writes each crate as id@index and marks the active ones. Crate 3 at index 0 and an active crate
// 5 at index 1 give "slots 3@0,5@1 opening", and an empty list gives "slots none".
std::string Slots(const std::vector<Lootbox>& slots) {
    std::string out;
    for (const Lootbox& box : slots)
        out += (out.empty() ? "" : ",") + std::to_string(box.lootBoxId) + "@" +
               std::to_string(box.lootboxIndex) + (box.isActive ? " opening" : "");
    return "slots " + (out.empty() ? std::string("none") : out);
}

std::string CrateOpened(const OpenLootboxReturnData& reply) {
    return "ok: crate " + reply.reward.box_name + " with soft " + Amount(reply.reward.soft) + ", hard " +
           Amount(reply.reward.hard) + " and " + std::to_string(reply.reward.cardsInLootbox.size()) +
           " cards";
}

std::string RewardText(const Reward& reward) {
    return reward.reward_type + " " + std::to_string(reward.reward_amount);
}

// Totals and CrateOpened already begin with "ok: ", so their callers hand the text straight to
// done. Slots and RewardText return bare phrases, and their callers put the prefix in front.
std::string Totals(const Currency& currency) {
    return "ok: hard " + Amount(currency.hard) + ", soft " + Amount(currency.soft);
}

void Upgrade(const std::array<std::int32_t, 2>& a, CallDone done) {
    FbFunctions::UpgradeBikePart(
        BikePart{static_cast<PartType>(a[0]), a[1]},
        [done, id = a[1]](const BikePartsSoft& reply) {
            // The reply holds a list of levels indexed by part id, so the id is kept from the
            // request, by value because the array `a` may be gone when the reply comes. An id
            // beyond the list prints level 0 instead of reading past its end; a negative id turns
            // into a huge index and takes the same way out.
            const auto index = static_cast<std::size_t>(id);
            const int level = index < reply.parts.partLevels.size() ? reply.parts.partLevels[index] : 0;
            done(true, "ok: part level " + std::to_string(level) + ", soft " + Amount(reply.soft));
        },
        Failed(done));
}

void Equip(const std::array<std::int32_t, 2>& a, CallDone done) {
    FbFunctions::EquipBikePart(
        BikePart{static_cast<PartType>(a[0]), a[1]},
        [done](const BikePart& part) { done(true, "ok: part " + std::to_string(part.partId) + " equipped"); },
        Failed(done));
}

void StartOpening(const std::array<std::int32_t, 1>& a, CallDone done) {
    FbFunctions::StartOpeningLootbox(
        a[0], [done](const std::vector<Lootbox>& slots) { done(true, "ok: " + Slots(slots)); }, Failed(done));
}

// The opening time is read from the remote config when the call is sent, not when the option is
// parsed, so a config that arrives in between counts.
void StartOpeningTutorial(const std::array<std::int32_t, 1>& a, CallDone done) {
    // As the crate popup does: the tutorial crate's own opening time.
    FbFunctions::StartOpeningTutorialLootbox(
        TutorialLootboxTime{FbRemoteConfig::tutorialConfig.Lootbox.box_opening_time, a[0]},
        [done](const std::vector<Lootbox>& slots) { done(true, "ok: " + Slots(slots)); }, Failed(done));
}

// The four ways of opening a crate differ only in the FbFunctions entry they use. Taking it as a
// template argument gives each a function of the shape WithInts expects, with one shared text for
// the reply.
template <void (*Open)(std::int32_t, std::function<void(const OpenLootboxReturnData&)>,
                       FbFunctions::OnFailAction)>
void OpenCrate(const std::array<std::int32_t, 1>& a, CallDone done) {
    Open(
        a[0], [done](const OpenLootboxReturnData& reply) { done(true, CrateOpened(reply)); }, Failed(done));
}

void CollectDaily(CallDone done) {
    FbFunctions::CollectDailyReward(
        [done](const CollectRewardData& reply) { done(true, "ok: " + RewardText(reply.reward)); },
        Failed(done));
}

void CollectAdDaily(CallDone done) {
    FbFunctions::CollectAdDailyReward(
        [done](const CollectAdDailyRewardData& reply) {
            std::string rewards;
            // Several rewards become one phrase: types A and B with amounts 100 and 5 give "A 100
            // and B 5". The first gets no joiner because the text is still empty.
            for (const Reward& reward : reply.reward)
                rewards += (rewards.empty() ? "" : " and ") + RewardText(reward);
            done(true, "ok: " + rewards);
        },
        Failed(done));
}

void StreakWatched(CallDone done) {
    FbFunctions::SetAdStreakWatched(
        [done](const UserAdStreakData& reply) {
            done(true, "ok: streak ads " + CountsText(reply.streakAdsWatched) + ", claimed " +
                           CountsText(reply.streakRewardsClaimed));
        },
        Failed(done));
}

void ClaimStreak(const std::array<std::int32_t, 1>& a, CallDone done) {
    FbFunctions::ClaimAdStreakReward(
        a[0], [done](const CollectRewardData& reply) { done(true, "ok: " + RewardText(reply.reward)); },
        Failed(done));
}

void TryToWatch(const std::string& adId, CallDone done) {
    FbFunctions::TryToWatchAd(
        adId, [done](bool) { done(true, "ok: the video may show"); }, Failed(done));
}

void AdReward(const std::string& adId, CallDone done) {
    FbFunctions::AddRewardFromAd(
        adId, [done](const Currency& currency) { done(true, Totals(currency)); }, Failed(done));
}

void CrateSpeedUp(const std::string& adId, CallDone done) {
    FbFunctions::AddLootboxTimeFromAd(
        adId, [done](const std::vector<Lootbox>& slots) { done(true, "ok: " + Slots(slots)); }, Failed(done));
}

void RateReward(CallDone done) {
    FbFunctions::AddRewardForRate([done](const Currency& currency) { done(true, Totals(currency)); },
                                  Failed(done));
}

void Purchase(const std::string& iapId, CallDone done) {
    FbFunctions::PurchaseWithHard(
        iapId, [done](const Currency& currency) { done(true, Totals(currency)); }, Failed(done));
}

// A row holds the name typed after --call, the argument pattern, the cloud function's name and the
// maker. The pattern and the cloud function's name feed the usage text, while the call itself goes
// through the maker, so the number given to WithInts has to be kept in step with the pattern by
// hand. Names must be unique, because the lookup stops at the first match.
constexpr CallOperation kOperations[] = {
    {"EnterJumpEvent", "", "OnEnterJumpEvent", Plain<EnterJumpEvent>},
    {"PlayerLandedInJumpEvent", "DISTANCE,DIFFICULTY", "OnPlayerLandedInJumpEvent", Landed},
    {"WatchJumpEventAd", "", "OnWatchJumpEventAd", Plain<WatchJumpEventAd>},
    {"WatchFreeBoosterAd", "", "OnWatchFreeBoosterAd", Plain<WatchFreeBoosterAd>},
    {"BuyBooster", "BOOSTER,PACK", "OnBuyBooster", WithInts<2, BuyBooster>},
    {"UseBooster", "BOOSTER", "OnUseBooster", WithInts<1, UseBooster>},
    {"UpgradeBikePart", "TYPE,PART", "OnUpgradeBikePart", WithInts<2, Upgrade>},
    {"EquipBikePart", "TYPE,PART", "OnEquipBikePart", WithInts<2, Equip>},
    {"StartOpeningLootbox", "SLOT", "OnStartOpeningLootboxV2", WithInts<1, StartOpening>},
    {"StartOpeningTutorialLootbox", "SLOT", "OnStartOpeningTutorialLootbox",
     WithInts<1, StartOpeningTutorial>},
    {"OpenLootbox", "SLOT", "OnOpenLootboxV2", WithInts<1, OpenCrate<FbFunctions::OpenLootbox>>},
    {"OpenLootboxWithHard", "SLOT", "OnOpenLootboxWithHardV3",
     WithInts<1, OpenCrate<FbFunctions::OpenLootboxWithHard>>},
    {"OpenTutorialLootbox", "SLOT", "OnOpenTutorialLootbox",
     WithInts<1, OpenCrate<FbFunctions::OpenTutorialLootbox>>},
    {"OpenTutorialLootboxWithHard", "SLOT", "OnOpenTutorialLootboxWithHard",
     WithInts<1, OpenCrate<FbFunctions::OpenTutorialLootboxWithHard>>},
    {"CollectDailyReward", "", "OnCollectDailyReward", Plain<CollectDaily>},
    {"CollectAdDailyReward", "", "OnCollectAdDailyReward", Plain<CollectAdDaily>},
    {"SetAdStreakWatched", "", "OnSetAdStreakWatched", Plain<StreakWatched>},
    {"ClaimAdStreakReward", "REWARD", "ClaimAdStreakReward", WithInts<1, ClaimStreak>},
    {"TryToWatchAd", "AD_UNIT", "TryToWatchAd", WithText<TryToWatch>},
    {"AddRewardFromAd", "AD_UNIT", "AddRewardFromAd", WithText<AdReward>},
    {"AddLootboxTimeFromAd", "AD_UNIT", "AddLootboxTimeFromAd", WithText<CrateSpeedUp>},
    {"AddRewardForRate", "", "OnAddRateReward", Plain<RateReward>},
    {"PurchaseWithHard", "IAP_ID", "OnPurchaseWithHard", WithText<Purchase>},
};

}  // namespace

// Joins the counts in list order, so {2, 0, 5} gives "2,0,5". Zeros are printed like other counts,
// and "none" stands for an empty list only.
std::string CountsText(const std::vector<std::int32_t>& counts) {
    std::string out;
    for (std::size_t i = 0; i < counts.size(); ++i)
        out += (i ? "," : "") + engine::NumberFormat::ToString(counts[i]);
    return out.empty() ? "none" : out;
}

// The table has static storage, so this span and the pointers FindCallOperation returns stay valid
// for the whole run.
std::span<const CallOperation> CallOperations() { return kOperations; }

// The match is exact and case-sensitive: buybooster finds nothing. Null means an unknown name,
// which the caller has to test for before using the row.
const CallOperation* FindCallOperation(std::string_view name) {
    for (const CallOperation& operation : kOperations)
        if (name == operation.name) return &operation;
    return nullptr;
}

std::string CallOperationsUsage() {
    std::string out = "the operations of --call, with the cloud function each calls:\n";
    for (const CallOperation& operation : kOperations) {
        std::string left = std::string("  ") + operation.name;
        // An empty pattern starts with its terminator, so an operation without arguments gets no
        // colon.
        if (*operation.arguments) left += std::string(":") + operation.arguments;
        // Pads the left column so that the function names line up. "  BuyBooster:BOOSTER,PACK" has
        // 25 characters and gets 21 spaces; the longest row, PlayerLandedInJumpEvent, takes 45.
        // The test matters for a longer row, which resize would otherwise cut short.
        if (left.size() < 46) left.resize(46, ' ');
        out += left + " " + operation.function + "\n";
    }
    return out;
}
