#pragma once

// The reply of a special-pack purchase grant. The local mirror installs its profile;
// the special offers read the rewards.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/Records.h"

struct SpecialPackRewardData {
    std::string reward_type;
    std::int32_t reward_index{};
    std::int32_t reward_amount{};
    std::vector<LootboxReward> lootboxReward;
};
ENGINE_JSON_FIELDS(SpecialPackRewardData, reward_type, reward_index, reward_amount, lootboxReward)

struct SpecialPackRewardsReturnData {
    std::string bundleId;
    std::vector<SpecialPackRewardData> rewards;
};
ENGINE_JSON_FIELDS(SpecialPackRewardsReturnData, bundleId, rewards)

struct SpecialPackPurchaseReturnData {
    std::shared_ptr<PrefsData> userData;
    SpecialPackRewardsReturnData specialPackReturnData;
};
ENGINE_JSON_FIELDS(SpecialPackPurchaseReturnData, userData, specialPackReturnData)
