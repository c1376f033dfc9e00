#pragma once

// Every record exchanged with the backend. The replies that carry a whole new profile
// hold it shared: whoever installs it keeps the very object the reply carried.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/Records.h"

// Reply of a part upgrade: the new soft total and the new state of the upgraded part type.
struct BikePartsSoft {
    float soft{};
    BikeParts parts;
};
ENGINE_JSON_FIELDS(BikePartsSoft, soft, parts)

// Reply of a crate opening.
struct OpenLootboxReturnData {
    std::shared_ptr<PrefsData> userData;
    LootboxReward reward;
};
ENGINE_JSON_FIELDS(OpenLootboxReturnData, userData, reward)

// Reply of a jump-event landing.
struct EventRewardReturnData {
    std::shared_ptr<PrefsData> userData;
    LootboxReward reward;
};
ENGINE_JSON_FIELDS(EventRewardReturnData, userData, reward)

// Reply of the division reward.
struct RewardsReturnData {
    std::shared_ptr<PrefsData> userData;
    std::vector<Reward> rewards;
};
ENGINE_JSON_FIELDS(RewardsReturnData, userData, rewards)

// Reply of the division data; its failures are carried in `error`.
struct DivisionReturnData {
    // The divisions are being reset on the backend (the backend's spelling).
    bool isReseting{};
    // Empty on success.
    std::string error;
    std::string response;
    // The finished division's rewards and players; absent when there are none.
    std::optional<std::vector<Reward>> rewards;
    std::optional<std::vector<DivisionPlayer>> divisionPlayers;
    std::int32_t division{};
    // Final position in the finished division; negative means none.
    std::int32_t position{};
    std::int32_t promotion{};
    std::int32_t divisionRoomId{};
    std::optional<DivisionRoom> divisionRoom;
};
ENGINE_JSON_FIELDS(DivisionReturnData, isReseting, error, response, rewards, divisionPlayers, division,
                   position, promotion, divisionRoomId, divisionRoom)

// Daily reward and ad-streak reward claim.
struct CollectRewardData {
    std::shared_ptr<PrefsData> userData;
    Reward reward;
};
ENGINE_JSON_FIELDS(CollectRewardData, userData, reward)

// Ad daily reward.
struct CollectAdDailyRewardData {
    std::shared_ptr<PrefsData> userData;
    std::vector<Reward> reward;
};
ENGINE_JSON_FIELDS(CollectAdDailyRewardData, userData, reward)
