// The two calendars on the server: the daily reward, once a UTC day in the order of the
// server's daily rewards (the ad form pays it twice), and the ad streak, where each
// watched ad unlocks the streak reward of its place, claimed once each.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/data/BackendRecords.h"
#include "game/core/data/content/ContentData.h"
#include "server/CrateSlots.h"
#include "server/GameServer.h"
#include "server/MetaRules.h"
#include "server/RewardPay.h"

namespace server {

using namespace meta;

namespace {
constexpr std::int64_t kTicksPerDay = engine::TimeSpan::TicksPerDay;

// Whole days by integer division: two times share a number when they fall on the same day, however
// many hours lie between them.
std::int64_t DayOf(std::int64_t ticks) { return ticks / kTicksPerDay; }

// Pays one reward of a calendar into the profile; none, or the refusal. A crate goes to a
// free slot.
std::optional<LocalAnswer> Pay(PrefsData& profile, const Reward& reward, const ContentData* content) {
    // Plain rewards are paid elsewhere. For a crate, the reward type doubles as the name of the
    // crate to look up.
    if (!IsCrateReward(reward)) return PayPlainReward(profile, reward);
    const std::string& type = reward.reward_type;
    const LootboxesData* crates = content ? content->lootboxes.get() : nullptr;
    const LootboxData* box = nullptr;
    if (crates) {
        for (const LootboxData& candidate : crates->lootboxes) {
            // The loop runs to the end, so of two crates with the same name the later one is used.
            if (candidate.box_name == type) box = &candidate;
        }
    }
    // A box is found only when the crate list exists, which the slot limit below relies on.
    if (!box) return NotFound("the reward's crate is unknown");
    if (!profile.lootboxes) profile.lootboxes.emplace();
    // An amount of 0 or less still pays one crate. The slot is searched anew for each crate, as
    // the one just added has taken its slot. A refusal at a later crate leaves the earlier ones in
    // the profile: nothing is undone here, so callers return the refusal at once.
    for (std::int32_t n = 0; n < std::max(1, reward.reward_amount); ++n) {
        auto slot = FreeSlot(*profile.lootboxes, crates->maxLootboxes);
        if (!slot) return Refuse("no free crate slot for the reward's crate");
        profile.lootboxes->push_back(Lootbox{false, box->Id, 0, *slot});
    }
    return std::nullopt;
}
}  // namespace

// Takes no lock itself; both callers hold the mutex. The day check runs once, ahead of the
// payments, so a second payment in the same call is not refused.
LocalAnswer GameServer::CollectDaily(PrefsData& profile, ServerRandom&, int times) {
    const std::int64_t now = NowTicks();
    // A date of 0 or less counts as never collected.
    if (profile.lastDailyDate > 0 && DayOf(profile.lastDailyDate) == DayOf(now))
        return Refuse("the day's reward is collected already");
    const auto& rewards = configs_.dailyRewards.rewards;
    if (rewards.empty()) return Refuse("there are no daily rewards");
    const auto count = static_cast<std::int32_t>(rewards.size());
    // Brings any stored index into the list, even a negative one or one beyond a shortened list.
    // With 7 rewards, 9 becomes 2 and -1 becomes 6.
    const std::int32_t day = ((profile.currentDailyReward % count) + count) % count;
    const Reward& reward = rewards[static_cast<std::size_t>(day)];
    for (int n = 0; n < times; ++n) {
        if (auto refused = Pay(profile, reward, content_.get())) return *refused;
    }
    // Moves on one place however many times the reward was paid, and wraps from the last to the
    // first.
    profile.currentDailyReward = (day + 1) % count;
    profile.lastDailyDate = now;
    // Copied after the changes, so the reply shows the profile with the reward, the next index and
    // the new date.
    auto userData = std::make_shared<PrefsData>(profile);
    if (times == 1) return ReplyWith(CollectRewardData{userData, reward});
    // The ad form's reply lists the same reward once for each payment.
    return ReplyWith(
        CollectAdDailyRewardData{userData, std::vector<Reward>(static_cast<std::size_t>(times), reward)});
}

LocalAnswer GameServer::CollectDailyReward(const Payload&) {
    std::lock_guard lock(mutex_);
    return ChangeProfile(
        [&](PrefsData& profile, ServerRandom& random) { return CollectDaily(profile, random, 1); });
}

LocalAnswer GameServer::CollectAdDailyReward(const Payload&) {
    std::lock_guard lock(mutex_);
    return ChangeProfile(
        [&](PrefsData& profile, ServerRandom& random) { return CollectDaily(profile, random, 2); });
}

LocalAnswer GameServer::SetAdStreakWatched(const Payload&) {
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        const std::int64_t now = NowTicks();
        // A whole day without an ad ends the streak: it starts over.
        if (profile.lastAdStreakDate > 0 && DayOf(now) - DayOf(profile.lastAdStreakDate) > 1) {
            // After an ad on day 10, one on day 11 continues the streak, while one on day 12 is 2
            // days on and clears it. Watched ads and claims go together, so the new streak's
            // rewards can be claimed again.
            profile.streakAdsWatched.clear();
            profile.streakRewardsClaimed.clear();
        }
        // Checked after the reset, so a full streak that has lapsed can start over.
        if (profile.streakAdsWatched.size() >= configs_.adStreak.rewards.size())
            return Refuse("every ad of the streak is watched");
        // The new entry is the list's length before the push, so the entries run 0, 1, 2 in order.
        profile.streakAdsWatched.push_back(static_cast<std::int32_t>(profile.streakAdsWatched.size()));
        profile.lastAdStreakDate = now;
        return ReplyWith(UserAdStreakData{profile.streakAdsWatched, profile.streakRewardsClaimed,
                                          profile.lastAdStreakDate});
    });
}

LocalAnswer GameServer::ClaimAdStreakReward(const Payload& payload) {
    // Reading the request touches no shared state, so it happens before the lock.
    auto request = ReadRecord<AdStreakRewardData>(payload);
    if (!request) return Invalid("not a streak reward claim");
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        const auto& rewards = configs_.adStreak.rewards;
        const std::int32_t id = request->rewardId;
        // The negative case must come first, as the cast would make it a huge number.
        if (id < 0 || static_cast<std::size_t>(id) >= rewards.size())
            return NotFound("no such streak reward");
        const auto& claimed = profile.streakRewardsClaimed;
        if (std::find(claimed.begin(), claimed.end(), id) != claimed.end())
            return Refuse("the streak reward is claimed already");
        // Reward 2 needs 3 watched ads: with 2 it is refused, with 3 it passes.
        if (profile.streakAdsWatched.size() <= static_cast<std::size_t>(id))
            return Refuse("the streak reward's ads are not watched");
        const Reward& reward = rewards[static_cast<std::size_t>(id)];
        if (auto refused = Pay(profile, reward, content_.get())) return *refused;
        // Recorded after the payment, so a refusal, such as for a lack of free crate slots, does
        // not mark the reward as claimed.
        profile.streakRewardsClaimed.push_back(id);
        return ReplyWith(CollectRewardData{std::make_shared<PrefsData>(profile), reward});
    });
}

}  // namespace server
