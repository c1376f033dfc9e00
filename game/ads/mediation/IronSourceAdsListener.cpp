/*
 * Forwards the mediation SDK's callbacks to static events that other code finds by name.
 * RegisterEvents hands those events to ModuleManager, and ListenForEvents subscribes the handlers
 * and records the calling thread. From then on each handler passes through OnMainThread before it
 * raises its event or, for an impression, logs to analytics. Events, subscriptions and the
 * recorded thread share one static state, which a static reset empties so that listening can start
 * afresh.
 */
#include "game/ads/mediation/IronSourceAdsListener.h"

#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"
#include "game/ads/mediation/AdsListener.h"
#include "game/ads/mediation/ModuleManager.h"
#include "sdk/ads/Mediation.h"
#include "sdk/backend/Analytics.h"

namespace QEL::Ads::Internal {

namespace {

struct ListenerState {
    IronSourceAdsListener::Events events;
    engine::SubscriptionBag sdkSubscriptions;
    // Empty until ListenForEvents runs and again after a reset; while it is empty, OnMainThread
    // lets calls from any thread through.
    std::optional<std::thread::id> mainThread;
};

// The one list of events with their names, used both to register and to clear them. An event left
// out here would be neither found by name nor emptied on reset. The visitor must be generic,
// because the events are of two types.
template <class Visit>
void EachEvent(IronSourceAdsListener::Events& e, Visit visit) {
    visit("onInterstitialReceivedEvent", e.onInterstitialReceivedEvent);
    visit("onInterstitialReceiveFailedEvent", e.onInterstitialReceiveFailedEvent);
    visit("onInterstitialDismissedEvent", e.onInterstitialDismissedEvent);
    visit("onInterstitialShowFailedEvent", e.onInterstitialShowFailedEvent);
    visit("onRewardedVideoReceivedEvent", e.onRewardedVideoReceivedEvent);
    visit("onRewardedVideoReceiveFailedEvent", e.onRewardedVideoReceiveFailedEvent);
    visit("onRewardedVideoShowFailedEvent", e.onRewardedVideoShowFailedEvent);
    visit("onRewardedVideoReceivedRewardEvent", e.onRewardedVideoReceivedRewardEvent);
    visit("onRewardedVideoDismissedEvent", e.onRewardedVideoDismissedEvent);
    visit("onBannerReceivedEvent", e.onBannerReceivedEvent);
    visit("onBannerReceiveFailedEvent", e.onBannerReceiveFailedEvent);
}

// Built on first use, together with its reset hook, which is registered only once. The reset
// empties the subscriptions too, so the size test in ListenForEvents passes again and the next
// call subscribes anew.
ListenerState& State() {
    static ListenerState state;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] {
        state.sdkSubscriptions.Clear();
        state.mainThread.reset();
        EachEvent(state.events, [](const char*, auto& event) { event.Clear(); });
    });
    return state;
}

// Whether an SDK event may go on: only on the main thread.
bool OnMainThread(const char* what) {
    const auto& main = State().mainThread;
    if (!main || *main == std::this_thread::get_id()) return true;
    engine::Debug::LogError(std::string(IronSourceAdsListener::LogTag) + what +
                            " arrived off the main thread: not forwarded");
    return false;
}

const std::string kNoUnitId;

}  // namespace

IronSourceAdsListener::Events& IronSourceAdsListener::events() { return State().events; }

void IronSourceAdsListener::RegisterEvents() {
    // Registers the address of each event. The events live in the static state and a reset clears
    // them in place, so these addresses stay the same for the whole run.
    EachEvent(events(), [](const char* name, auto& event) {
        ModuleManager::RegisterListenerEvent(ClassName, name, &event);
    });
}

void IronSourceAdsListener::ListenForEvents() {
    ListenerState& state = State();
    // A filled bag means the handlers are already attached; subscribing them a second time would
    // forward each SDK event twice.
    if (state.sdkSubscriptions.size() > 0) return;
    // Recorded before the first subscription, so that the thread check already works for an event
    // that arrives while the rest are being attached.
    state.mainThread = std::this_thread::get_id();
    auto& sdk = sdk::ads::Mediation::events();
    auto& bag = state.sdkSubscriptions;
    bag += sdk.interstitialReady.Subscribe(&InterstitialReady);
    bag += sdk.interstitialLoadFailed.Subscribe(&InterstitialLoadFailed);
    bag += sdk.interstitialClosed.Subscribe(&InterstitialClosed);
    bag += sdk.interstitialShowFailed.Subscribe(&InterstitialShowFailed);
    bag += sdk.rewardedAvailabilityChanged.Subscribe(&RewardedVideoAvailabilityChanged);
    bag += sdk.rewardedShowFailed.Subscribe(&RewardedVideoShowFailed);
    bag += sdk.rewarded.Subscribe(&RewardedVideoRewarded);
    bag += sdk.rewardedClosed.Subscribe(&RewardedVideoClosed);
    bag += sdk.bannerLoaded.Subscribe(&BannerLoaded);
    bag += sdk.bannerLoadFailed.Subscribe(&BannerLoadFailed);
    bag += sdk.impression.Subscribe(&ImpressionSuccessEvent);
}

void IronSourceAdsListener::InterstitialReady() {
    if (OnMainThread("interstitial ready")) RaiseIfHeard(events().onInterstitialReceivedEvent);
}
void IronSourceAdsListener::InterstitialLoadFailed(const sdk::ads::MediationError&) {
    if (OnMainThread("interstitial load failed")) RaiseIfHeard(events().onInterstitialReceiveFailedEvent);
}
void IronSourceAdsListener::InterstitialClosed() {
    if (OnMainThread("interstitial closed")) RaiseIfHeard(events().onInterstitialDismissedEvent);
}
void IronSourceAdsListener::InterstitialShowFailed(const sdk::ads::MediationError&) {
    if (OnMainThread("interstitial show failed")) RaiseIfHeard(events().onInterstitialShowFailedEvent);
}
void IronSourceAdsListener::RewardedVideoAvailabilityChanged(bool available) {
    if (!OnMainThread("rewarded availability")) return;
    if (available) RaiseIfHeard(events().onRewardedVideoReceivedEvent, kNoUnitId);
}
void IronSourceAdsListener::RewardedVideoShowFailed(const sdk::ads::MediationError& error) {
    if (OnMainThread("rewarded show failed"))
        RaiseIfHeard(events().onRewardedVideoShowFailedEvent, ShowFailureText(error));
}
void IronSourceAdsListener::RewardedVideoRewarded(const sdk::ads::PlacementInfo&) {
    if (OnMainThread("rewarded")) RaiseIfHeard(events().onRewardedVideoReceivedRewardEvent, kNoUnitId);
}
void IronSourceAdsListener::RewardedVideoClosed() {
    if (OnMainThread("rewarded closed")) RaiseIfHeard(events().onRewardedVideoDismissedEvent, kNoUnitId);
}
void IronSourceAdsListener::BannerLoaded() {
    if (OnMainThread("banner loaded")) RaiseIfHeard(events().onBannerReceivedEvent);
}
void IronSourceAdsListener::BannerLoadFailed(const sdk::ads::MediationError&) {
    if (OnMainThread("banner load failed")) RaiseIfHeard(events().onBannerReceiveFailedEvent);
}

void IronSourceAdsListener::ImpressionSuccessEvent(const sdk::ads::ImpressionData* impressionData) {
    if (OnMainThread("impression")) SendFirebaseEvent(impressionData);
}

// The thread check is in ImpressionSuccessEvent, so a direct call to this method logs from
// whichever thread makes it.
void IronSourceAdsListener::SendFirebaseEvent(const sdk::ads::ImpressionData* impressionData) {
    if (!impressionData) return;
    const auto parameters = ImpressionParameters(*impressionData);
    sdk::backend::Analytics::LogEvent(kImpressionEvent, parameters);
}

std::vector<engine::AnalyticsParameter> IronSourceAdsListener::ImpressionParameters(
    const sdk::ads::ImpressionData& data) {
    // Revenue is optional in the SDK's data; when it is missing, the event still carries "value",
    // as 0.0, and keeps the same six parameters.
    return {
        {"ad_platform", "ironSource"}, {"ad_source", data.adNetwork}, {"ad_unit_name", data.instanceName},
        {"ad_format", data.adUnit},    {"currency", "USD"},           {"value", data.revenue.value_or(0.0)}};
}

std::string IronSourceAdsListener::ShowFailureText(const sdk::ads::MediationError& error) {
    // Code 7 with the description "no fill" gives "7 no fill"; with an empty description the space
    // after the code remains.
    return engine::NumberFormat::ToString(error.code) + " " + error.description;
}

}  // namespace QEL::Ads::Internal
