/*
 * Sets up how the ad network answers and turns what then happens into printed lines. Two streams
 * meet here: the calls made to the network, and the events the game's ad manager raises from the
 * answers. Start is the single entry point, and its subscriptions stay in force as long as the
 * report holds them. Both streams print through one helper with a common prefix, so requests and
 * their outcomes can be read as one log.
 */
#include "app/kordavin/AdTrafficReport.h"

#include <string_view>
#include <utility>

#include "engine/format/NumberFormat.h"
#include "game/ads/game/MyAdManager.h"
#include "sdk/ads/AdNetwork.h"

namespace {

std::string InSeconds(float seconds) { return engine::NumberFormat::ToString(seconds, "0.##") + " s"; }

}  // namespace

// Follows the return codes of the other option parsers. i moves onto the value if there is one; a
// missing value is empty and is refused like a wrong one.
int ParseAdFillOption(int argc, char** argv, int& i, AdFillOption& option, std::string& reason) {
    if (std::string_view(argv[i]) != "--ad-fill") return 0;
    const std::string_view value = i + 1 < argc ? argv[++i] : "";
    if (value != "all" && value != "none") {
        reason = "--ad-fill needs all or none";
        return -1;
    }
    option.fills = value == "all";
    // Kept apart from fills, which is already true by default, so that "--ad-fill all" can be told
    // from no option at all.
    option.given = true;
    return 1;
}

const char* AdFillUsage() {
    return "the ad network (a stand-in on this machine; its user watches every ad to the end):\n"
           "  --ad-fill all|none         whether it fills the ad requests (default all); with the\n"
           "                             option the run goes on for all its frames, to show the retries\n"
           "                             (the ride modes print their ride alone, without the ad traffic)\n";
}

// Meant to be called once per report: the subscriptions are added to those already held, so a
// second call would print each line twice. The handlers keep a pointer to this object, which must
// therefore stay at its address while they are subscribed.
void AdTrafficReport::Start(const AdFillOption& fill, std::function<void(const std::string&)> say) {
    say_ = std::move(say);
    using sdk::ads::AdNetwork;
    AdNetwork& network = AdNetwork::Current();
    // The outcome is chosen once, for the loads that follow; nothing in the report changes it
    // during the run.
    network.SetLoad(
        sdk::ads::LoadScript{fill.fills ? sdk::ads::LoadOutcome::Fill : sdk::ads::LoadOutcome::NoFill, 1});
    network.SetShow(sdk::ads::ShowScript::WatchToEnd());
    auto line = [this](const std::string& text) {
        // say_ is tested on each line, so an empty function silences the output while the
        // subscriptions remain.
        if (say_) say_("ads: " + text);
    };
    subscriptions_ += network.onCall().Subscribe([line](const AdNetwork::Call& call) {
        // A call of a kind that is not named here prints nothing.
        switch (call.kind) {
            case AdNetwork::Kind::InterstitialLoad:
                line("request interstitial " + call.unitId);
                break;
            case AdNetwork::Kind::RewardedLoad:
                line("request rewarded " + call.unitId);
                break;
            case AdNetwork::Kind::BannerLoad:
                line("request banner " + call.unitId);
                break;
            case AdNetwork::Kind::InterstitialShow:
                line("show interstitial " + call.unitId);
                break;
            case AdNetwork::Kind::RewardedShow:
                line("show rewarded " + call.unitId);
                break;
        }
    });
    auto& events = MyAdManager::Events();
    // The retry delays as the manager arranges them, read when the event comes.
    auto delay = [](float (QEL::Ads::AdManagerCore::*of)() const) {
        // The manager is looked up at the time of the event, and the member function passed in
        // picks which of its delays to read. With no manager the line still prints, with "?" in
        // place of the time.
        const MyAdManager* ads = MyAdManager::instance();
        return ads ? InSeconds((ads->*of)()) : std::string("?");
    };
    using Core = QEL::Ads::AdManagerCore;
    subscriptions_ += events.InterstitialReceivedEvent.Subscribe([line] { line("interstitial loaded"); });
    subscriptions_ += events.InterstitialReceiveFailedEvent.Subscribe([line, delay] {
        line("interstitial failed to load, re-request in " + delay(&Core::interstitialRetryAfterFailure));
    });
    // A failure to show waits the same delay as a failure to load; only a close has a delay of its
    // own. The rewarded events below follow the same split.
    subscriptions_ += events.InterstitialShowFailedEvent.Subscribe([line, delay] {
        line("interstitial failed to show, re-request in " + delay(&Core::interstitialRetryAfterFailure));
    });
    subscriptions_ += events.InterstitialDismissedEvent.Subscribe([line, delay] {
        line("interstitial closed, re-request in " + delay(&Core::interstitialRetryAfterClose));
    });
    subscriptions_ += events.RewardedVideoReceivedEvent.Subscribe(
        [line](const std::string& id) { line("rewarded " + id + " loaded"); });
    subscriptions_ += events.RewardedVideoReceiveFailedEvent.Subscribe([line, delay](const std::string& id) {
        line("rewarded " + id + " failed to load, re-request in " + delay(&Core::rewardedRetryAfterFailure));
    });
    subscriptions_ += events.RewardedVideoFailedToPlayEvent.Subscribe([line, delay](const std::string& id) {
        line("rewarded " + id + " failed to play, re-request in " + delay(&Core::rewardedRetryAfterFailure));
    });
    subscriptions_ += events.RewardedVideoReceivedRewardEvent.Subscribe(
        [line](const std::string& id) { line("rewarded " + id + " paid its reward"); });
    // Reward and dismissal are separate events, so one rewarded ad can give a line for its reward
    // and another for its close.
    subscriptions_ += events.RewardedVideoReceiveRewardFailedEvent.Subscribe(
        [line](const std::string& id) { line("rewarded " + id + " closed without the reward"); });
    subscriptions_ += events.RewardedVideoDismissedEvent.Subscribe([line, delay](const std::string& id) {
        line("rewarded " + id + " closed, re-request in " + delay(&Core::rewardedRetryAfterClose));
    });
}
