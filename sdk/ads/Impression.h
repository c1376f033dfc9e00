#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace sdk::ads {

// One ad shown by the mediation SDK, as it reports it after the show.
struct ImpressionData {
    std::string auctionId;
    // The ad format ("interstitial", "rewarded_video", "banner").
    std::string adUnit;
    std::string adNetwork;
    std::string instanceName;
    std::string instanceId;
    std::string placement;
    // In US dollars; none when the network does not tell.
    std::optional<double> revenue;
};

// The mediation SDK's impression reports. The SDK raises the event on the main thread once
// per impression; the data is null when the SDK has none for it.
class MediationImpressions {
public:
    MediationImpressions() = delete;
    // Cleared with every engine.
    static engine::Event<const ImpressionData*>& OnImpressionSuccess();
};

}  // namespace sdk::ads
