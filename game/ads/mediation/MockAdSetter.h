#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/ads/mediation/IAdSetter.h"
#include "game/ads/mediation/MockAdLoader.h"

namespace engine {
class GameObject;
}

namespace QEL::Ads {

namespace Internal {
class AdsListener;
}

// The mediation module of a development host, where no ad network runs: loads are
// simulated (MockAdLoader) and a shown ad is a full-screen mock (MockAd) whose buttons pick
// the outcome. It reports to the ad event hub's handlers directly, so the core hears the
// same events as from a network's module. One loaded flag serves every rewarded slot.
// Main thread only.
class MockAdSetter : public Internal::IAdSetter, public std::enable_shared_from_this<MockAdSetter> {
public:
    static constexpr const char* LogTag = "[MockAdSetter] ";

    // The hub on the ad manager's object `go`, and a child "MockAdLoader" for the loads.
    void SetParent(engine::GameObject& go);

    void Init(const std::string& appId, const std::string& entryInterstitialAdUnitId,
              const std::string& ingameInterstitialAdUnitId,
              const std::map<std::string, std::string>& rewardedVideoAdUnitId,
              const std::string& bannerAdUnitId) override;
    void LoadBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void FetchInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialLoaded() override;
    void SwitchMainInterstitialToIngame() override { isEntryMain = false; }
    bool IsIngameInterstitialMain() override { return !isEntryMain; }
    void FetchRewardedVideo(int adSlot) override;
    void ShowRewardedVideo(int adSlot) override;
    bool IsRewardedVideoLoaded(int /*adSlot*/) override { return rewardedLoaded; }
    std::string GetDebugString() override;
    void SetPaused(bool /*pauseStatus*/) override {}
    void Shutdown() override {}
    void Tick() override {}

    bool IsEntryMain() const { return isEntryMain; }
    void InterstitialFetchFinished(const std::string& id, bool result);
    void RewardedFetchFinished(const std::string& id, bool result);
    // Puts a mock ad for `id` on screen, kept across scene loads.
    void ShowAd(const std::string& id, bool isRewarded);
    // The mock ad of `id` was closed with `result` (a rewarded one: whether it pays).
    void AdClosed(const std::string& id, bool result);

    engine::Handle<MockAdLoader> adLoader;
    engine::Handle<Internal::AdsListener> listener;
    std::string entryId;
    bool entryLoaded = false;
    std::string ingameId;
    bool ingameLoaded = false;
    std::map<std::string, std::string> rewardedId;
    bool rewardedLoaded = false;
    bool isEntryMain = true;

private:
    const std::string& MainId() const { return isEntryMain ? entryId : ingameId; }
    // Starts a load on the loader, reporting back to this module while it lives.
    void Request(const std::string& id, void (MockAdSetter::*finished)(const std::string&, bool));
};

}  // namespace QEL::Ads
