#pragma once

#include <optional>
#include <string>

namespace sdk::ads {

// One paid impression as the mediation reports it. Revenue is none when the network that
// served the ad does not tell it.
struct ImpressionData {
    std::string instanceId;
    std::string instanceName;
    std::string auctionId;
    std::string adNetwork;
    std::string placement;
    std::string adUnit;
    std::optional<double> revenue;
};

// Why a load or a show failed.
struct MediationError {
    int code = 0;
    std::string description;
};

// The placement a rewarded video was shown in, and what it pays.
struct PlacementInfo {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

}  // namespace sdk::ads
