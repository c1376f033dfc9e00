/*
 * Relays ad events from the active network module to the hub's subscribers. InitFor turns the
 * mediation source into a listener class name and hooks the handlers in kBindings to that class's
 * events; when the module fires one, the handler raises the matching event in the shared HubState.
 * Init reads the stored source, so the source has to be stored before it runs.
 */
#include "game/ads/mediation/AdsListener.h"

#include <variant>

#include "engine/core/StaticReset.h"
#include "game/ads/mediation/Logger.h"
#include "game/ads/mediation/ModuleManager.h"

namespace QEL::Ads::Internal {

namespace {

struct HubState {
    AdsListener::Events events;
    bool bound = false;
    int bindings = 0;
};

// Built on first use, whichever hub method comes first, and the reset is registered in that same
// call. The lambda needs no capture because state has static storage.
HubState& State() {
    static HubState state;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] {
        state.bound = false;
        state.bindings = 0;
        auto clear = [](auto&... event) { (event.Clear(), ...); };
        auto& e = state.events;
        // The events are cleared by name, so one added to Events has to be added here too, or its
        // subscribers outlive the reset.
        clear(
            e.onInterstitialReceivedEvent, e.onInterstitialReceiveFailedEvent, e.onInterstitialDismissedEvent,
            e.onInterstitialShownEvent, e.onInterstitialShowFailedEvent, e.onInterstitialClickedEvent,
            e.onRewardedVideoReceivedEvent, e.onRewardedVideoReceiveFailedEvent, e.onRewardedVideoShownEvent,
            e.onRewardedVideoShowFailedEvent, e.onRewardedVideoReceivedRewardEvent,
            e.onRewardedVideoFailedReceiveRewardEvent, e.onRewardedVideoDismissedEvent,
            e.onRewardedVideoLeavingApplicationEvent, e.onRewardedVideoClickedEvent, e.onBannerReceivedEvent,
            e.onBannerHideEvent, e.onBannerReceiveFailedEvent, e.onBannerClickedEvent);
    });
    return state;
}

// One row of the binding table: the module's event, the hub's handler, and whether the
// ironSource listener has the event (the first network's has them all).
struct Binding {
    const char* eventName;
    // The signature held here decides the wrapper InitFor uses: VoidHandler for a handler without
    // a parameter, TextHandler for one that takes the ad unit id.
    std::variant<void (*)(), void (*)(const std::string&)> handler;
    bool ironSource;
};

// Event names are matched as text at run time, so the compiler does not notice a misspelt one. Six
// rows take no argument and six take the id; one row is closed to ironSource.
const Binding kBindings[] = {
    {"onInterstitialReceivedEvent", &AdsListener::OnInterstitialReceived, true},
    {"onInterstitialReceiveFailedEvent", &AdsListener::OnInterstitialReceiveFailed, true},
    {"onInterstitialDismissedEvent", &AdsListener::OnInterstitialDismissed, true},
    {"onInterstitialShowFailedEvent", &AdsListener::OnInterstitialShowFailed, true},
    {"onRewardedVideoReceivedEvent", &AdsListener::OnRewardedVideoReceived, true},
    {"onRewardedVideoReceiveFailedEvent", &AdsListener::OnRewardedVideoReceiveFailed, true},
    {"onRewardedVideoShowFailedEvent", &AdsListener::OnRewardedVideoShowFailed, true},
    {"onRewardedVideoReceivedRewardEvent", &AdsListener::OnRewardedVideoReceivedReward, true},
    {"onRewardedVideoFailedReceiveRewardEvent", &AdsListener::OnRewardedVideoFailedReceiveReward, false},
    {"onRewardedVideoDismissedEvent", &AdsListener::OnRewardedVideoDismissed, true},
    {"onBannerReceivedEvent", &AdsListener::OnBannerReceived, true},
    {"onBannerReceiveFailedEvent", &AdsListener::OnBannerReceiveFailed, true},
};

}  // namespace

AdsListener::Events& AdsListener::events() { return State().events; }

std::string AdsListener::ListenerClassName(AdHelper::MediationSource source) {
    switch (source) {
        case AdHelper::MediationSource::adMob:
            return "QEL.Ads.Internal.AdMobAdsListener";
        case AdHelper::MediationSource::ironsource:
            return "QEL.Ads.Internal.IronSourceAdsListener";
        case AdHelper::MediationSource::heyzap:
            return "QEL.Ads.Internal.HeyzapAdsListener";
    }
    // Reached by a value that no case names; the empty name tells InitFor to bind nothing.
    return {};
}

void AdsListener::Init() { InitFor(AdHelper::MediationSrc()); }

void AdsListener::InitFor(AdHelper::MediationSource source) {
    HubState& state = State();
    if (state.bound) {
        Logger::Log(TAG, "bound already: nothing more is bound");
        return;
    }
    const std::string className = ListenerClassName(source);
    // Leaves before bound is set, so an unknown source does not use up the run's one binding and a
    // later call with a known source still binds.
    if (className.empty()) return;
    // Set before the loop: a call that arrives while binding is under way stops at the guard above
    // instead of hooking the handlers a second time.
    state.bound = true;
    const bool ironSource = source == AdHelper::MediationSource::ironsource;
    for (const Binding& row : kBindings) {
        if (ironSource && !row.ironSource) continue;
        // get_if gives null when the row holds the text form. The variant has just these two
        // alternatives, so std::get in the else branch cannot throw.
        if (auto* plain = std::get_if<void (*)()>(&row.handler))
            ModuleManager::HookUpDelegate(className, row.eventName, ModuleManager::VoidHandler(*plain));
        else
            ModuleManager::HookUpDelegate(
                className, row.eventName,
                ModuleManager::TextHandler(std::get<void (*)(const std::string&)>(row.handler)));
        ++state.bindings;
    }
}

int AdsListener::BindingCount() { return State().bindings; }

// The handlers do not look at bound, so a module may call them directly without Init having run;
// whether anything is raised depends on the subscribers alone.
void AdsListener::OnInterstitialReceived() { RaiseIfHeard(events().onInterstitialReceivedEvent); }
void AdsListener::OnInterstitialReceiveFailed() { RaiseIfHeard(events().onInterstitialReceiveFailedEvent); }
void AdsListener::OnInterstitialDismissed() { RaiseIfHeard(events().onInterstitialDismissedEvent); }
void AdsListener::OnInterstitialShowFailed() { RaiseIfHeard(events().onInterstitialShowFailedEvent); }
void AdsListener::OnRewardedVideoReceived(const std::string& id) {
    RaiseIfHeard(events().onRewardedVideoReceivedEvent, id);
}
void AdsListener::OnRewardedVideoReceiveFailed(const std::string& id) {
    RaiseIfHeard(events().onRewardedVideoReceiveFailedEvent, id);
}
void AdsListener::OnRewardedVideoShowFailed(const std::string& id) {
    RaiseIfHeard(events().onRewardedVideoShowFailedEvent, id);
}
void AdsListener::OnRewardedVideoReceivedReward(const std::string& id) {
    RaiseIfHeard(events().onRewardedVideoReceivedRewardEvent, id);
}
void AdsListener::OnRewardedVideoFailedReceiveReward(const std::string& id) {
    RaiseIfHeard(events().onRewardedVideoFailedReceiveRewardEvent, id);
}
void AdsListener::OnRewardedVideoDismissed(const std::string& id) {
    RaiseIfHeard(events().onRewardedVideoDismissedEvent, id);
}
void AdsListener::OnBannerReceived() { RaiseIfHeard(events().onBannerReceivedEvent); }
void AdsListener::OnBannerReceiveFailed() { RaiseIfHeard(events().onBannerReceiveFailedEvent); }

void AdsListener::TryLaunchAction(const std::function<void()>& action) {
    // Calling an empty std::function throws std::bad_function_call; the test makes "no action" a
    // valid argument.
    if (action) action();
}
void AdsListener::TryLaunchAction(const std::function<void(const std::string&)>& action,
                                  const std::string& param) {
    if (action) action(param);
}

}  // namespace QEL::Ads::Internal
