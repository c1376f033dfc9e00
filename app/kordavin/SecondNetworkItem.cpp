/*
 * Runs one rewarded video through the second ad network and reports the stages. Begin scripts how
 * the network's user watches and subscribes to the events; Advance polls the ad manager, says the
 * module's outcome once, asks for the video once, and finishes after an event handler has set
 * ended_. Pending reads the same progress flags to explain a wait.
 */
#include "app/kordavin/SecondNetworkItem.h"

#include "app/kordavin/AdItems.h"
#include "engine/format/NumberFormat.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/AdsListener.h"
#include "game/ads/mediation/ModuleManager.h"
#include "sdk/adhost/AdHost.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/MediationNetwork.h"

std::unique_ptr<RunnerItem> MakeAdsItem(std::string_view value, std::string& reason) {
    if (value == "second") return std::make_unique<SecondNetworkItem>();
    if (value == "mock") return MockAdItem::Make(value, reason);
    reason =
        "--ads takes mock (a development host with the mock ad module) or second (the second ad network)" +
        (value.empty() ? std::string() : ", not '" + std::string(value) + "'");
    return nullptr;
}

void ServeSecondNetworkRules(const AdHostRun& host, const AdHostOptions& options) {
    using sdk::adhost::AdHost;
    if (!host.host() || !options.adConfigFile.empty()) return;
    host.host()->ServeText(AdHost::kAdConfigPath, AdHost::Fixture(AdHost::kSecondNetworkAdConfigPath));
}

void SecondNetworkItem::Begin(RunnerContext& context, bool) {
    sdk::ads::AdNetwork::Current().SetShow(context.adUser == "skip" ? sdk::ads::ShowScript::CloseEarly()
                                                                    : sdk::ads::ShowScript::WatchToEnd());
    // Copied, so the handler does not hold a reference to context.
    auto say = context.say;
    subscriptions_ += sdk::ads::MediationNetwork::Current().onStep().Subscribe(
        [say](const std::string& step) { say("ads: second network: " + step); });
    auto& events = MyAdManager::Events();
    subscriptions_ +=
        events.RewardedVideoDismissedEvent.Subscribe([this](const std::string&) { ended_ = true; });
    // Either event ends the item; a non-empty failed_ is what makes Advance add the failure line.
    subscriptions_ += events.RewardedVideoFailedToPlayEvent.Subscribe([this](const std::string& why) {
        failed_ = why;
        ended_ = true;
    });
}

bool SecondNetworkItem::Advance(RunnerContext& context) {
    MyAdManager* ads = MyAdManager::instance();
    if (!ads) return false;
    using Stage = QEL::Ads::AdManagerCore::Stage;
    // These three stages settle the module step, so the report waits for one of them, and
    // moduleSaid_ keeps it from being repeated.
    if (!moduleSaid_ && (ads->stage() == Stage::ModuleReady || ads->stage() == Stage::SetUpFailed ||
                         ads->stage() == Stage::NoModule)) {
        moduleSaid_ = true;
        if (ads->stage() != Stage::ModuleReady) {
            context.say("ads: second network: no module (" + ads->moduleOutcome() + ")");
            return false;
        }
        context.say("ads: second network: module " + QEL::Ads::Internal::ModuleManager::moduleClassName() +
                    ", " + engine::NumberFormat::ToString(QEL::Ads::Internal::AdsListener::BindingCount()) +
                    " hub bindings");
    }
    // After SetUpFailed or NoModule this returns false on each frame, so the item stays pending
    // and the queue behind it waits.
    if (!moduleSaid_ || ads->stage() != Stage::ModuleReady) return false;
    if (ended_) {
        if (!failed_.empty())
            context.say("ads: second network: the rewarded video failed to play: " + failed_);
        return true;
    }
    // asked_ limits the item to one request, however many frames the slot stays ready. The close
    // is seen by a later Advance, as ended_ was tested above.
    if (!asked_ && context.firstSceneLoaded && ads->IsRewardedVideoReady(1)) {
        asked_ = true;
        context.say("ads: slot 1's rewarded video is loaded: asked for");
        ads->ShowRewardedVideo(1);
    }
    return false;
}

// Tested in the order the flags are set, so the message names the first step that was not reached.
std::string SecondNetworkItem::Pending(const RunnerContext&) const {
    if (!moduleSaid_) return "--ads second: the ad library never reached its module step";
    if (!asked_) return "--ads second: the module did not start, or slot 1's rewarded video never loaded";
    return "--ads second: the rewarded video asked for did not close";
}
