/*
 * Turns ad callbacks for interstitials, rewarded videos and banners into events that other code
 * subscribes to. The events and the handle to the one listener live in a single static state, so
 * subscriptions do not depend on a listener object existing. One visitor walks the whole event
 * set, both to register each event by name with the module manager and to clear it on a static
 * reset.
 */
#include "game/ads/mediation/AdMobAdsListener.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "game/ads/mediation/ModuleManager.h"

namespace QEL::Ads::Internal {

namespace {

struct ListenerState {
    AdMobAdsListener::Events events;
    engine::Handle<AdMobAdsListener> instance;
};

// Calls `visit(name, event)` for each of the nineteen events, in the hub's order.
template <class Visit>
void EachEvent(AdMobAdsListener::Events& e, Visit visit) {
    // An event left out of this list would be neither registered nor cleared on reset. The events
    // differ in their argument types, so a visitor has to be a generic callable.
    visit("onInterstitialReceivedEvent", e.onInterstitialReceivedEvent);
    visit("onInterstitialReceiveFailedEvent", e.onInterstitialReceiveFailedEvent);
    visit("onInterstitialDismissedEvent", e.onInterstitialDismissedEvent);
    visit("onInterstitialShownEvent", e.onInterstitialShownEvent);
    visit("onInterstitialShowFailedEvent", e.onInterstitialShowFailedEvent);
    visit("onInterstitialClickedEvent", e.onInterstitialClickedEvent);
    visit("onRewardedVideoReceivedEvent", e.onRewardedVideoReceivedEvent);
    visit("onRewardedVideoReceiveFailedEvent", e.onRewardedVideoReceiveFailedEvent);
    visit("onRewardedVideoShownEvent", e.onRewardedVideoShownEvent);
    visit("onRewardedVideoShowFailedEvent", e.onRewardedVideoShowFailedEvent);
    visit("onRewardedVideoReceivedRewardEvent", e.onRewardedVideoReceivedRewardEvent);
    visit("onRewardedVideoFailedReceiveRewardEvent", e.onRewardedVideoFailedReceiveRewardEvent);
    visit("onRewardedVideoDismissedEvent", e.onRewardedVideoDismissedEvent);
    visit("onRewardedVideoLeavingApplicationEvent", e.onRewardedVideoLeavingApplicationEvent);
    visit("onRewardedVideoClickedEvent", e.onRewardedVideoClickedEvent);
    visit("onBannerReceivedEvent", e.onBannerReceivedEvent);
    visit("onBannerHideEvent", e.onBannerHideEvent);
    visit("onBannerReceiveFailedEvent", e.onBannerReceiveFailedEvent);
    visit("onBannerClickedEvent", e.onBannerClickedEvent);
}

ListenerState& State() {
    static ListenerState state;
    // The static initialiser runs once, so repeated calls register a single reset. The reset
    // clears the events in place, which keeps the addresses given out by RegisterEvents pointing
    // at the same objects.
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] {
        state.instance.Reset();
        EachEvent(state.events, [](const char*, auto& event) { event.Clear(); });
    });
    return state;
}

}  // namespace

AdMobAdsListener::Events& AdMobAdsListener::events() { return State().events; }

AdMobAdsListener* AdMobAdsListener::Instance() {
    // An empty handle, as before first use or after a reset, leads to a new listener.
    if (AdMobAdsListener* live = State().instance.Get()) return live;
    return Create();
}

// Makes no check for a live listener: a direct call while one exists adds a second object and
// moves the handle to it. Instance makes that check first.
AdMobAdsListener* AdMobAdsListener::Create() {
    engine::GameObject& object = engine::GameObject::Create("AdMobAdsListener");
    // Keeps the object across scene loads, so callbacks still have a receiver after a scene
    // change.
    engine::DontDestroyOnLoad(&object);
    AdMobAdsListener* listener = object.AddComponent<AdMobAdsListener>();
    State().instance = engine::Handle<AdMobAdsListener>(listener);
    return listener;
}

void AdMobAdsListener::RegisterEvents() {
    EachEvent(events(), [](const char* name, auto& event) {
        ModuleManager::RegisterListenerEvent(ClassName, name, &event);
    });
}

// Interstitial events carry no argument, so the id stops here.
void AdMobAdsListener::InterstitialLoaded(const std::string&) {
    RaiseIfHeard(events().onInterstitialReceivedEvent);
}
void AdMobAdsListener::InterstitialLoadFail(const std::string&, const std::string&) {
    RaiseIfHeard(events().onInterstitialReceiveFailedEvent);
}
void AdMobAdsListener::InterstitialClosed(const std::string&) {
    RaiseIfHeard(events().onInterstitialDismissedEvent);
}
void AdMobAdsListener::InterstitialClicked(const std::string&) {
    RaiseIfHeard(events().onInterstitialClickedEvent);
}
void AdMobAdsListener::RewardedVideoLoaded(const std::string& id) {
    RaiseIfHeard(events().onRewardedVideoReceivedEvent, id);
}
// The id is passed on so that subscribers can tell which unit failed; the second string is
// dropped.
void AdMobAdsListener::RewardedVideoLoadFail(const std::string& id, const std::string&) {
    RaiseIfHeard(events().onRewardedVideoReceiveFailedEvent, id);
}
void AdMobAdsListener::RewardedVideoClosed(const std::string& id, bool rewardEarned) {
    // The reward outcome goes out before the dismissal, so a dismissal subscriber can count on it
    // having been raised. With id "a" and rewardEarned false, the order is the failed-reward event
    // with "a", then the dismissed event with "a".
    if (rewardEarned)
        RaiseIfHeard(events().onRewardedVideoReceivedRewardEvent, id);
    else
        RaiseIfHeard(events().onRewardedVideoFailedReceiveRewardEvent, id);
    RaiseIfHeard(events().onRewardedVideoDismissedEvent, id);
}
void AdMobAdsListener::RewardedVideoClicked(const std::string& id) {
    RaiseIfHeard(events().onRewardedVideoClickedEvent, id);
}
// Banner events, like the interstitial ones, do not say which unit they concern.
void AdMobAdsListener::BannerLoaded(const std::string&) { RaiseIfHeard(events().onBannerReceivedEvent); }
void AdMobAdsListener::BannerLoadFailed(const std::string&, const std::string&) {
    RaiseIfHeard(events().onBannerReceiveFailedEvent);
}
void AdMobAdsListener::BannerHide(const std::string&) { RaiseIfHeard(events().onBannerHideEvent); }
void AdMobAdsListener::BannerClicked(const std::string&) { RaiseIfHeard(events().onBannerClickedEvent); }

}  // namespace QEL::Ads::Internal
