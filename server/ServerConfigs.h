#pragma once

// The server's own copies of the configurations that price and pay the meta-game calls.
// The client sends its copies along with several calls (the opening times, the daily
// rewards, the ad streak, the tutorial crate with its timer); the server never reads
// those, since whoever holds the client can write them.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/data/tables/IapData.h"
#include "game/core/remote/RemoteConfigRecords.h"

namespace server {

struct ServerConfigs {
    DailyRewardsConfig dailyRewards;
    DailyRewardsConfig adStreak;
    LootboxOpenTime lootboxOpenTime;
    TutorialConfig tutorial;
    // The hard currency the rating pays, once.
    float rateRewardHard{};
    std::shared_ptr<IapData> shop;
    // Whether divisions exist and from which championship (counted from 1) they open.
    DivisionsGeoConfig divisions;

    // The shipped defaults of the resources; a resource that is missing or does not read
    // leaves its part empty (its calls then refuse), logged.
    static ServerConfigs LoadShipped();
};

// Soft currency paid for one watched rewarded ad.
inline constexpr float kAdRewardSoft = 50.0f;

}  // namespace server
