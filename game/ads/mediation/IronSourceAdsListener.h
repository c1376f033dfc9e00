#pragma once

#include <string>
#include <vector>

#include "engine/analytics/AnalyticsLog.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "sdk/ads/MediationTypes.h"

namespace QEL::Ads::Internal {

// The second network's listener: its handlers hear the mediation SDK's events and raise the
// static events of the hub's names, to which the hub binds by name (eleven: this network
// tells no missed reward). The rewarded events carry an empty unit id, as the SDK names no
// unit. Each impression goes to analytics as "custom_ad_impression"; the attribution report
// is the impression tracker's, which hears the SDK itself. Main thread: an SDK event that
// arrives on another thread is logged as an error and goes no further.
class IronSourceAdsListener : public engine::Behaviour {
public:
    static constexpr const char* ClassName = "QEL.Ads.Internal.IronSourceAdsListener";
    static constexpr const char* LogTag = "[IronSourceAdsListener] ";
    static constexpr const char* kImpressionEvent = "custom_ad_impression";

    using VoidEvent = engine::SyncEvent<>;
    using TextEvent = engine::SyncEvent<const std::string&>;
    struct Events {
        VoidEvent onInterstitialReceivedEvent;
        VoidEvent onInterstitialReceiveFailedEvent;
        VoidEvent onInterstitialDismissedEvent;
        VoidEvent onInterstitialShowFailedEvent;
        TextEvent onRewardedVideoReceivedEvent;
        // Never raised: the SDK retries its rewarded loads by itself.
        TextEvent onRewardedVideoReceiveFailedEvent;
        // "<code> <description>" of the SDK's error.
        TextEvent onRewardedVideoShowFailedEvent;
        TextEvent onRewardedVideoReceivedRewardEvent;
        TextEvent onRewardedVideoDismissedEvent;
        VoidEvent onBannerReceivedEvent;
        VoidEvent onBannerReceiveFailedEvent;
    };
    static Events& events();

    // Names the static events for the module loader's binding by name.
    static void RegisterEvents();
    // Subscribes the handlers to the SDK's events, once a run; the calling thread is the
    // main thread from then on.
    static void ListenForEvents();

    static void InterstitialReady();
    static void InterstitialLoadFailed(const sdk::ads::MediationError& error);
    static void InterstitialClosed();
    static void InterstitialShowFailed(const sdk::ads::MediationError& error);
    // Raises only when a video became available.
    static void RewardedVideoAvailabilityChanged(bool available);
    static void RewardedVideoShowFailed(const sdk::ads::MediationError& error);
    static void RewardedVideoRewarded(const sdk::ads::PlacementInfo& placement);
    static void RewardedVideoClosed();
    static void BannerLoaded();
    static void BannerLoadFailed(const sdk::ads::MediationError& error);
    // Null: the impression carries no data, and nothing is sent.
    static void ImpressionSuccessEvent(const sdk::ads::ImpressionData* impressionData);
    static void SendFirebaseEvent(const sdk::ads::ImpressionData* impressionData);

    // The six parameters of the impression event.
    static std::vector<engine::AnalyticsParameter> ImpressionParameters(const sdk::ads::ImpressionData& data);
    // The text of a rewarded show failure.
    static std::string ShowFailureText(const sdk::ads::MediationError& error);
};

}  // namespace QEL::Ads::Internal
