#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/ads/mediation/BannerAdWrapper.h"
#include "game/ads/mediation/IAdSetter.h"
#include "game/ads/mediation/InterstitialAdWrapper.h"
#include "game/ads/mediation/PendingActions.h"
#include "game/ads/mediation/RewardedVideoWrapper.h"
#include "sdk/ads/AdTypes.h"

namespace QEL::Ads::Internal {

// The first network's module: one wrapper per ad unit (banner, entry and in-game
// interstitials, one rewarded per unit), the network's start with the age tags and the
// content ceiling, and the queue through which the network's answers reach the main thread,
// drained once a frame in Tick.
class AdMobManager : public IAdSetter {
public:
    static constexpr const char* ClassName = "QEL.Ads.Internal.AdMobManager";
    static constexpr const char* LogTag = "[AdMobManager] ";

    AdMobManager();
    ~AdMobManager() override;

    void Init(const std::string& appId, const std::string& entryId, const std::string& ingameId,
              const std::map<std::string, std::string>& rewardedId, const std::string& bannerId) override;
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
    bool IsRewardedVideoLoaded(int adSlot) override;
    std::string GetDebugString() override;
    void SetPaused(bool) override {}
    void Shutdown() override { OnDestroyInternal(); }
    void Tick() override;

    // Not used by the core.
    void RequestBanner();
    void RequestEntryInterstitial();
    void RequestIngameInterstitial();
    void ForceCacheInterstitial();
    bool IsEntryInterstitialCached() const;
    bool IsGameInterstitialCached() const;
    bool TryShowEntryInterstitial();
    bool TryShowGameInterstitial();
    bool IsBannerLoaded() const;
    bool IsBannerVisible() const;
    void SetBannerVisibility(bool visible);
    static bool IsTablet();
    static bool IsTestMode();
    static void SetTestMode(bool value);

    // The network's request configuration from the age tags, the content ceiling and test mode.
    static sdk::ads::RequestConfiguration BuildRequestConfiguration();

    // Handlers of the units' closed events.
    void InterstitialClosed(const std::string& id);
    void RewardedVideoClosed(const std::string& id, bool rewardEarned);
    // After a rewarded show: a fresh wrapper for the unit in place of the first that holds it.
    void RecreatePlacement(const std::string& id);

    // ---- what the module holds (status and tests)
    const Wrappers::InterstitialAdWrapper& entryInterstitial() const { return *entry_.wrapper; }
    const Wrappers::InterstitialAdWrapper& ingameInterstitial() const { return *ingame_.wrapper; }
    std::vector<std::shared_ptr<Wrappers::RewardedVideoWrapper>> rewardedVideo() const;
    const Wrappers::BannerAdWrapper& banner() const { return *banner_; }
    const std::shared_ptr<Wrappers::PendingActionQueue>& pendingActionQueue() const {
        return pendingActionQueue_;
    }
    bool quitting() const { return quitting_; }

protected:
    virtual void OnDestroyInternal() { quitting_ = true; }

private:
    template <class Wrapper>
    struct Unit {
        std::shared_ptr<Wrapper> wrapper = std::make_shared<Wrapper>();
        engine::SubscriptionBag subscriptions;
    };
    Unit<Wrappers::InterstitialAdWrapper> MakeInterstitial(const std::string& id);
    Unit<Wrappers::RewardedVideoWrapper> MakeRewarded(const std::string& id);
    Wrappers::InterstitialAdWrapper& MainInterstitial() { return *(isEntryMain ? entry_ : ingame_).wrapper; }
    // The first wrapper holding the slot's unit id; none when no wrapper does.
    Wrappers::RewardedVideoWrapper* SlotWrapper(int adSlot);

    Unit<Wrappers::InterstitialAdWrapper> entry_;
    Unit<Wrappers::InterstitialAdWrapper> ingame_;
    std::vector<Unit<Wrappers::RewardedVideoWrapper>> rewarded_;
    std::shared_ptr<Wrappers::BannerAdWrapper> banner_ = std::make_shared<Wrappers::BannerAdWrapper>();
    engine::SubscriptionBag bannerSubscriptions_;
    std::shared_ptr<Wrappers::PendingActionQueue> pendingActionQueue_;
    bool isEntryMain = true;
    std::string bannerAdUnitId;
    bool quitting_ = false;
};

}  // namespace QEL::Ads::Internal
