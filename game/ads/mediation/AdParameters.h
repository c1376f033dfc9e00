#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace QEL::Ads {

// The ad library's start parameters, read throughout the library through `current`.
struct AdParameters {
    // The set in force: all defaults until the manager's Init replaces it.
    static AdParameters current;
    // Prefix of the project parameters that hold rewarded unit ids.
    static constexpr std::string_view rewardedVideoPrefix = "ads_admob_fs_video_";

    std::string appId;
    std::string entryInterstitialAdUnitId;
    std::string ingameInterstitialAdUnitId;
    // Every project parameter whose name contains the prefix: name -> unit id.
    std::map<std::string, std::string> rewardedVideoAdUnitId;
    std::string phoneBannerAdUnitId;
    std::string tabletBannerAdUnitId;
    bool logsEnabled = false;
    bool debugAdsEnabled = false;
    bool delayInitialRequests = false;
    bool waitForConfigUrl = false;
    std::string ageTagConfigUrl;
    std::string applicationContentRating;
    // The connectivity test of the whole library; without one the device counts as offline.
    std::function<bool()> isConnected;
    bool shouldWaitForAd = false;
    bool disableVideo = false;
    // Whether the age question is settled; without one it is not.
    std::function<bool()> ageTagFinished;
    // Whether the consent step has ended; without one there is no step to wait for.
    std::function<bool()> consentFinished;

    // The unit id of a rewarded slot, from the project parameters themselves: the prefix with
    // the slot in at least two digits ("…03"), else in as few as needed ("…3"); none without.
    std::optional<std::string> GetRewardedVideoAdUnitId(int adSlot) const;
    // The slot of a unit id held by the map, 0 when no entry holds it or its name ends in no
    // number.
    int GetRewardedVideoAdSlot(const std::string& adUnitId) const;
    // The project parameters named by the prefix and a decimal number: the slots 1..N the
    // library requests.
    int GetRewardedVideoSlotAdsCount() const;
    bool AdUnitIdIsRewarded(const std::string& id) const;

    // The slot number in a parameter name: the decimal number after the first occurrence of
    // the prefix, or none.
    static std::optional<int> SlotOfParameterName(std::string_view name);
};

}  // namespace QEL::Ads
