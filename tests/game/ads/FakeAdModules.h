/*
 * Replaces an ad mediation module and a network's event listener, so that tests can drive the ad
 * code without a network. FakeModule notes calls in public fields and gives fixed answers.
 * FakeListener owns the events, and Register hands their addresses to ModuleManager under a class
 * name; a test then raises a member event to act as the network. The two are not connected: a show
 * asked of the module has no outcome until the test raises one on the listener.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/mediation/IAdSetter.h"
#include "game/ads/mediation/ModuleManager.h"

namespace ads_test {

// A mediation module that notes what it is asked.
class FakeModule : public QEL::Ads::Internal::IAdSetter {
public:
    // A second call overwrites the noted values and raises inits, so a test can tell a repeated
    // start from a single one. The unnamed arguments are ignored.
    void Init(const std::string& appId, const std::string&, const std::string&,
              const std::map<std::string, std::string>& rewarded, const std::string&) override {
        initApp = appId;
        rewardedUnits = rewarded.size();
        ++inits;
    }
    void LoadBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void FetchInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsInterstitialLoaded() override { return false; }
    void SwitchMainInterstitialToIngame() override { ingameMain = true; }
    bool IsIngameInterstitialMain() override { return ingameMain; }
    void FetchRewardedVideo(int) override {}
    // Notes the request even for a slot that isn't loaded, in the order asked and with repeats
    // kept.
    void ShowRewardedVideo(int slot) override { shown.push_back(slot); }
    // Slot 1 is ready and stays so after a show; no other slot is, which gives tests both answers.
    bool IsRewardedVideoLoaded(int slot) override { return slot == 1; }
    std::string GetDebugString() override { return "fake module\n"; }
    // Keeps the order of the calls: a pause and then a resume leave {true, false}.
    void SetPaused(bool paused) override { pauses.push_back(paused); }
    void Shutdown() override { ++shutdowns; }
    void Tick() override { ++ticks; }

    int inits = 0;
    std::string initApp;
    std::size_t rewardedUnits = 0;
    bool ingameMain = false;
    std::vector<int> shown;
    int ticks = 0;
    int shutdowns = 0;
    std::vector<bool> pauses;
};

// A module listener class with the static events a network's listener reports on.
struct FakeListener {
    using VoidEvent = QEL::Ads::Internal::ModuleManager::VoidEvent;
    using TextEvent = QEL::Ads::Internal::ModuleManager::TextEvent;
    VoidEvent onInterstitialReceivedEvent, onInterstitialReceiveFailedEvent, onInterstitialDismissedEvent,
        onInterstitialShowFailedEvent, onBannerReceivedEvent, onBannerReceiveFailedEvent,
        onInterstitialShownEvent;
    TextEvent onRewardedVideoReceivedEvent, onRewardedVideoReceiveFailedEvent, onRewardedVideoShowFailedEvent,
        onRewardedVideoReceivedRewardEvent, onRewardedVideoFailedReceiveRewardEvent,
        onRewardedVideoDismissedEvent;

    // Registers its events under `className`; without the missed-reward event when asked.
    void Register(const std::string& className, bool withMissedReward = true) {
        using QEL::Ads::Internal::ModuleManager;
        // Class name and event name together identify an event, so the texts below must keep the
        // exact spelling that ModuleManager is asked for.
        auto add = [&](const char* name, ModuleManager::EventRef ref) {
            ModuleManager::RegisterListenerEvent(className, name, ref);
        };
        add("onInterstitialReceivedEvent", &onInterstitialReceivedEvent);
        add("onInterstitialReceiveFailedEvent", &onInterstitialReceiveFailedEvent);
        add("onInterstitialDismissedEvent", &onInterstitialDismissedEvent);
        add("onInterstitialShowFailedEvent", &onInterstitialShowFailedEvent);
        add("onInterstitialShownEvent", &onInterstitialShownEvent);
        add("onRewardedVideoReceivedEvent", &onRewardedVideoReceivedEvent);
        add("onRewardedVideoReceiveFailedEvent", &onRewardedVideoReceiveFailedEvent);
        add("onRewardedVideoShowFailedEvent", &onRewardedVideoShowFailedEvent);
        add("onRewardedVideoReceivedRewardEvent", &onRewardedVideoReceivedRewardEvent);
        // When left out, the event still exists as a member but is not registered under this class
        // name, as with a network whose listener lacks it.
        if (withMissedReward)
            add("onRewardedVideoFailedReceiveRewardEvent", &onRewardedVideoFailedReceiveRewardEvent);
        add("onRewardedVideoDismissedEvent", &onRewardedVideoDismissedEvent);
        add("onBannerReceivedEvent", &onBannerReceivedEvent);
        add("onBannerReceiveFailedEvent", &onBannerReceiveFailedEvent);
    }
};

}  // namespace ads_test
