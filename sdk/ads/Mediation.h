#pragma once

#include <string>

#include "sdk/ads/MediationNetwork.h"

namespace sdk::ads {

// The mediation network's API as the app calls it, on the main thread. The network loads
// its rewarded videos by itself; the app hears of its ads through events().
class Mediation {
public:
    using Events = MediationNetwork::Events;

    Mediation() = delete;

    static void SetMetaData(const std::string& key, const std::string& value);
    static void ValidateIntegration();
    static void Init(const std::string& appKey);
    static void OnApplicationPause(bool paused);
    static Events& events();

    static void LoadInterstitial();
    static void ShowInterstitial();
    static bool IsInterstitialReady();

    static bool IsRewardedVideoAvailable();
    static bool IsRewardedVideoPlacementCapped(const std::string& placement);
    static void ShowRewardedVideo(const std::string& placement);

    // The network's standard banner, at the bottom of the screen.
    static void LoadBanner();
    static void DestroyBanner();
};

}  // namespace sdk::ads
