#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/ads/mediation/AdHelper.h"

namespace QEL::Ads::Internal {

// Raises `event` only when somebody listens: the ad library's events start without
// subscribers.
template <class Event, class... Args>
void RaiseIfHeard(const Event& event, const Args&... args) {
    if (event.HasSubscribers()) event.Raise(args...);
}

// The ad event hub: the core listens only here. At Init the hub binds its handlers by name
// to the static events of the active module's listener class (through the module loader),
// and each handler raises the hub's event of the same meaning. The events are static and
// start without subscribers; any thread may subscribe, they are raised on the main thread.
class AdsListener : public engine::Behaviour {
public:
    static constexpr const char* TAG = "[AdsListener] ";

    using VoidEvent = engine::SyncEvent<>;
    using TextEvent = engine::SyncEvent<const std::string&>;
    // The rewarded events carry the ad unit id as the module reports it.
    struct Events {
        VoidEvent onInterstitialReceivedEvent;
        VoidEvent onInterstitialReceiveFailedEvent;
        VoidEvent onInterstitialDismissedEvent;
        VoidEvent onInterstitialShownEvent;
        VoidEvent onInterstitialShowFailedEvent;
        VoidEvent onInterstitialClickedEvent;
        TextEvent onRewardedVideoReceivedEvent;
        TextEvent onRewardedVideoReceiveFailedEvent;
        TextEvent onRewardedVideoShownEvent;
        TextEvent onRewardedVideoShowFailedEvent;
        TextEvent onRewardedVideoReceivedRewardEvent;
        TextEvent onRewardedVideoFailedReceiveRewardEvent;
        TextEvent onRewardedVideoDismissedEvent;
        TextEvent onRewardedVideoLeavingApplicationEvent;
        TextEvent onRewardedVideoClickedEvent;
        VoidEvent onBannerReceivedEvent;
        VoidEvent onBannerHideEvent;
        VoidEvent onBannerReceiveFailedEvent;
        VoidEvent onBannerClickedEvent;
    };
    static Events& events();

    // The listener class of a mediation source; empty for a value that names none.
    static std::string ListenerClassName(AdHelper::MediationSource source);

    // Binds the handlers to the listener of the stored mediation source: 12 for the first
    // network, 11 for ironSource (its listener has no missed-reward event), none for another
    // value. The hub binds once a run: a later call binds nothing. A binding that cannot be
    // made is a set-up error of the module loader.
    static void Init();
    // The same for a given source (Init passes the stored one).
    static void InitFor(AdHelper::MediationSource source);
    // Bindings made so far this run.
    static int BindingCount();

    // One handler per module event; each raises its hub event. The mock module calls them directly.
    static void OnInterstitialReceived();
    static void OnInterstitialReceiveFailed();
    static void OnInterstitialDismissed();
    static void OnInterstitialShowFailed();
    static void OnRewardedVideoReceived(const std::string& id);
    static void OnRewardedVideoReceiveFailed(const std::string& id);
    static void OnRewardedVideoShowFailed(const std::string& id);
    static void OnRewardedVideoReceivedReward(const std::string& id);
    static void OnRewardedVideoFailedReceiveReward(const std::string& id);
    static void OnRewardedVideoDismissed(const std::string& id);
    static void OnBannerReceived();
    static void OnBannerReceiveFailed();

    // Invokes `action` (with `param`) when there is one.
    static void TryLaunchAction(const std::function<void()>& action);
    static void TryLaunchAction(const std::function<void(const std::string&)>& action,
                                const std::string& param);
};

}  // namespace QEL::Ads::Internal
