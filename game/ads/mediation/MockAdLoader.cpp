/*
 * Runs each simulated load as a coroutine that lists its id, counts the delay down frame by frame
 * and then calls back.
 */
#include "game/ads/mediation/MockAdLoader.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/ads/mediation/Logger.h"

namespace QEL::Ads {

void MockAdLoader::RequestAd(const std::string& id, Callback callback) {
    StartCoroutine(FetchAd(id, std::move(callback)));
}

// Both parameters are taken by value because the coroutine outlives the caller's arguments.
engine::Routine MockAdLoader::FetchAd(std::string id, Callback callback) {
    if (IsWaitingForAd(id)) {
        Internal::Logger::LogWarning(GetTag() + " ",
                                     "Already waiting for mock interstitial (" + id + "), ignoring request");
        co_return;
    }
    requestedAds.push_back(id);
    float remaining = mockAdLoadDelay;
    while (remaining > 0.0f) {
        remaining -= engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // The id leaves the list before the callback runs, so the callback may request the same unit
    // again without being ignored.
    requestedAds.erase(std::find(requestedAds.begin(), requestedAds.end(), id));
    if (callback) callback(id, mockAdRequestResult);
}

bool MockAdLoader::IsWaitingForAd(const std::string& id) const {
    return std::find(requestedAds.begin(), requestedAds.end(), id) != requestedAds.end();
}

}  // namespace QEL::Ads
