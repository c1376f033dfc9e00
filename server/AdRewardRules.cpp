// Rewarded ads, the rating reward and the shop's purchases with hard currency on the server.
#include <algorithm>
#include <cmath>

#include "game/core/data/content/ContentData.h"
#include "server/GameServer.h"
#include "server/MetaRules.h"

namespace server {

using namespace meta;

LocalAnswer GameServer::TryToWatchAd(const Payload&) { return LocalAnswer::Reply("true"); }

LocalAnswer GameServer::AddRewardFromAd(const Payload&) {
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        // The amount is a server constant; the payload is ignored, so the client can't choose it.
        profile.soft += kAdRewardSoft;
        return ReplyWith(CurrencyOf(profile));
    });
}

LocalAnswer GameServer::AddLootboxTimeFromAd(const Payload&) {
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        const std::int64_t now = NowTicks();
        Lootbox* opening = nullptr;
        if (profile.lootboxes) {
            for (Lootbox& box : *profile.lootboxes) {
                // Without a break, the last opening crate in the list wins if there are several.
                // Negative ids are passed over.
                if (box.lootBoxId >= 0 && IsOpening(box, now)) opening = &box;
            }
        }
        if (!opening) return Refuse("no crate is opening");
        const float bonus = content_ && content_->adRewardsData
                                ? content_->adRewardsData->lootboxOpeningTimeBonus
                                : AdRewardsData{}.lootboxOpeningTimeBonus;
        // Moves the opening date back by the bonus, given in minutes and rounded to whole seconds:
        // 2.5 becomes 150 seconds, then ticks.
        opening->openDate -=
            static_cast<std::int64_t>(std::llround(bonus * 60.0)) * engine::TimeSpan::TicksPerSecond;
        return ReplyWith(*profile.lootboxes);
    });
}

LocalAnswer GameServer::AddRewardForRate(const Payload&) {
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        // The flag is stored in the profile along with the reward, so a repeated request is
        // refused before the balance changes.
        if (profile.ratedGame) return Refuse("the rating is rewarded already");
        profile.ratedGame = true;
        profile.hard += configs_.rateRewardHard;
        return ReplyWith(CurrencyOf(profile));
    });
}

LocalAnswer GameServer::PurchaseWithHard(const Payload& payload) {
    const Iap* row = payload && configs_.shop ? configs_.shop->GetIapByIapId(*payload) : nullptr;
    if (!row) return NotFound("no shop item with that id");
    if (row->IsRealMoneyPurchase()) return Refuse("the item is sold for real money");
    // A copy, so the change below works on its own values rather than through a pointer into the
    // shop table.
    const Iap item = *row;
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        const auto price = static_cast<float>(item.costHard);
        // The balance has to cover the price before anything is granted: 15 doesn't buy an item
        // costing 20 that gives 10 back. With 50, a price of 20 and 5 granted, 35 remain.
        if (profile.hard < price) return Refuse("not enough hard currency");
        profile.hard -= price;
        profile.soft += item.softAmount;
        profile.hard += static_cast<float>(item.hardAmount);
        // Taken after the balances change, so the reply shows the new ones.
        Currency currency = CurrencyOf(profile);
        if (item.groupId == 2) {
            // An item that states zero or fewer still gives one attempt. The reply carries the new
            // total, not the number added.
            profile.jumpEventBoughtAttempts += std::max(1, item.items);
            currency.userJumpEventAttempts = profile.jumpEventBoughtAttempts;
        }
        return ReplyWith(currency);
    });
}

}  // namespace server
