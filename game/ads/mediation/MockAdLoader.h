#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace QEL::Ads {

// The mock module's simulated loads: each takes a fixed time of unscaled time and ends with
// a fixed outcome. One load per unit id at a time. Main thread only.
class MockAdLoader : public engine::Behaviour {
public:
    // The unit id and whether the load succeeded.
    using Callback = std::function<void(const std::string& id, bool result)>;

    // Unit ids whose load is running.
    std::vector<std::string> requestedAds;
    // Seconds of unscaled time a load takes.
    float mockAdLoadDelay = 3.0f;
    // The outcome of every load.
    bool mockAdRequestResult = true;

    // Starts a load of `id` on this object; a unit already loading is ignored (no callback).
    void RequestAd(const std::string& id, Callback callback);
    engine::Routine FetchAd(std::string id, Callback callback);
    bool IsWaitingForAd(const std::string& id) const;
    static std::string GetTag() { return "[MockAdLoader]"; }
};

}  // namespace QEL::Ads
