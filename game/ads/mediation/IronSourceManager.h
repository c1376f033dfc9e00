#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/mediation/IAdSetter.h"

namespace QEL::Ads::Internal {

// The second network's module: the mediation SDK keeps the ad units and loads its rewarded
// videos by itself; the module tells it the consent metadata, starts it with the
// application key of the project parameters, and names each rewarded slot's placement.
// Events reach the core through IronSourceAdsListener as the SDK raises them.
class IronSourceManager : public IAdSetter {
public:
    static constexpr const char* ClassName = "QEL.Ads.Internal.IronSourceManager";
    static constexpr const char* LogTag = "[IronSourceManager] ";
    static constexpr const char* rewardedVideoPrefix = "ads_ironsource_fs_video_";
    static constexpr const char* kAppKeyParameter = "ironsource_publisher_id";

    // When the consent metadata is set: once at Init, and again before each request.
    enum class MetadataMoment { Init, Request };
    using Metadata = std::vector<std::pair<std::string, std::string>>;
    // The keys and values of a moment, from the age gate's two tags; a tag without a value
    // sets nothing. At Init "do_not_sell" comes from the under-age tag too and the values are
    // lower case; per request the two others again, capitalised.
    static Metadata ConsentMetadata(MetadataMoment moment);

    // The slot's placement: the parameter with the slot in two digits ("01"), else in as few
    // as it needs ("1"); none when neither exists.
    static std::optional<std::string> GetAdPlacementFromAdSlot(int adSlot);

    // A missing application key is a set-up error (AdSetupError), found before the SDK is
    // told anything. The unit ids are not used: the SDK names its units itself.
    void Init(const std::string& appId, const std::string& entryInterstitialAdUnitId,
              const std::string& ingameInterstitialAdUnitId,
              const std::map<std::string, std::string>& rewardedVideoAdUnitId,
              const std::string& bannerAdUnitId) override;
    void LoadBanner() override;
    void HideBanner() override {}
    void DestroyBanner() override;
    void FetchInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialLoaded() override;
    // A single interstitial: it is always the in-game one.
    void SwitchMainInterstitialToIngame() override {}
    bool IsIngameInterstitialMain() override { return true; }
    void FetchRewardedVideo(int adSlot) override;
    void ShowRewardedVideo(int adSlot) override;
    bool IsRewardedVideoLoaded(int adSlot) override;
    std::string GetDebugString() override { return {}; }
    void SetPaused(bool pauseStatus) override;
    void Shutdown() override {}
    void Tick() override {}

private:
    static void SetMetadata(MetadataMoment moment);
    // The slot's placement; a slot without one is logged the first time it is met.
    std::optional<std::string> SlotPlacement(int adSlot);

    std::set<int> slotsWithoutPlacement_;
};

}  // namespace QEL::Ads::Internal
