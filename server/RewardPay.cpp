/*
 * Adds one reward to the profile, its type text choosing between the two currencies and a bike
 * part's cards; a refusal leaves the profile unchanged.
 */
#include "server/RewardPay.h"

#include <cstddef>
#include <string>

#include "game/core/data/tables/TableEnums.h"
#include "server/MetaRules.h"

namespace server {

bool IsCrateReward(const Reward& reward) { return reward.reward_type.find("crate") != std::string::npos; }

std::optional<sdk::backend::LocalAnswer> PayPlainReward(PrefsData& profile, const Reward& reward) {
    const std::string& type = reward.reward_type;
    if (type == "soft") {
        profile.soft += static_cast<float>(reward.reward_amount);
        return std::nullopt;
    }
    if (type == "hard") {
        profile.hard += static_cast<float>(reward.reward_amount);
        return std::nullopt;
    }
    const PartType partType = PartTypeFromName(type);
    // The type is turned back into a name and compared, so text that maps to a part of another
    // name is refused, not paid as that part.
    if (PartTypeName(partType) != type || reward.reward_index < 0)
        return meta::Refuse("the reward is unknown");
    for (BikeParts& parts : profile.bikeParts) {
        if (parts.partType != partType) continue;
        const auto id = static_cast<std::size_t>(reward.reward_index);
        // Both lists grow with zeros to reach the index: index 5 in a list of 3 makes it 6 long.
        if (parts.cardsCount.size() <= id) parts.cardsCount.resize(id + 1, 0);
        if (parts.partLevels.size() <= id) parts.partLevels.resize(id + 1, 0);
        parts.cardsCount[id] += reward.reward_amount;
        return std::nullopt;
    }
    return meta::NotFound("the reward's part type is not in the profile");
}

}  // namespace server
