#pragma once

#include <map>
#include <string>

namespace QEL::Ads::Internal {

// A mediation module as the core drives it. Outcomes of loads and shows come back as the
// events of the ad event hub, on the main thread.
class IAdSetter {
public:
    virtual ~IAdSetter() = default;
    // Once, after the module is made, the hub bound and the core subscribed to it.
    virtual void Init(const std::string& appId, const std::string& entryInterstitialAdUnitId,
                      const std::string& ingameInterstitialAdUnitId,
                      const std::map<std::string, std::string>& rewardedVideoAdUnitIds,
                      const std::string& bannerAdUnitId) = 0;
    virtual void LoadBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    // Loads the main interstitial unit.
    virtual void FetchInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsInterstitialLoaded() = 0;
    // From now on the in-game unit is the main one; there is no way back.
    virtual void SwitchMainInterstitialToIngame() = 0;
    virtual bool IsIngameInterstitialMain() = 0;
    virtual void FetchRewardedVideo(int adSlot) = 0;
    virtual void ShowRewardedVideo(int adSlot) = 0;
    virtual bool IsRewardedVideoLoaded(int adSlot) = 0;
    virtual std::string GetDebugString() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void Shutdown() = 0;
    // Once a frame, on the main thread.
    virtual void Tick() = 0;
};

}  // namespace QEL::Ads::Internal
