#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ads/mediation/AdsListener.h"

namespace QEL::Ads::Internal {

// The first network's listener: the module routes its units' events here, and this raises
// the static events of the same names as the hub's, to which the hub binds by name. Lives
// on its own object, kept across scene loads. Main thread.
class AdMobAdsListener : public engine::Behaviour {
public:
    static constexpr const char* ClassName = "QEL.Ads.Internal.AdMobAdsListener";
    static constexpr const char* LogTag = "[AdMobAdsListener] ";

    using Events = AdsListener::Events;
    static Events& events();

    // The current listener, made when there is none.
    static AdMobAdsListener* Instance();
    // A new listener on a new object "AdMobAdsListener"; it replaces any earlier one.
    static AdMobAdsListener* Create();
    // Names the static events for the module loader's binding by name.
    static void RegisterEvents();

    static void InterstitialLoaded(const std::string& id);
    static void InterstitialLoadFail(const std::string& id, const std::string& message);
    static void InterstitialClosed(const std::string& id);
    static void InterstitialClicked(const std::string& id);
    static void RewardedVideoLoaded(const std::string& id);
    static void RewardedVideoLoadFail(const std::string& id, const std::string& message);
    // The reward or the missed reward, then the dismissal, with the same unit id.
    static void RewardedVideoClosed(const std::string& id, bool rewardEarned);
    static void RewardedVideoClicked(const std::string& id);
    static void BannerLoaded(const std::string& id);
    static void BannerLoadFailed(const std::string& id, const std::string& message);
    static void BannerHide(const std::string& id);
    static void BannerClicked(const std::string& id);

    static void TryLaunchAction(const std::function<void()>& action) { AdsListener::TryLaunchAction(action); }
    static void TryLaunchAction(const std::function<void(const std::string&)>& action,
                                const std::string& param) {
        AdsListener::TryLaunchAction(action, param);
    }
};

}  // namespace QEL::Ads::Internal
