/*
 * Watches the ad manager's stage at the end of each frame and prints a line when a start-up step
 * is first seen to be complete. Nothing is subscribed: the code compares the current state with
 * one flag per step, so each step is told once however long the state lasts. The steps are tested
 * separately, because the configurations can arrive in different frames. The last one also prints
 * the chosen group and counters through SayChoice.
 */
#include "app/kordavin/AdsReport.h"

#include "game/ads/game/MyAdManager.h"

void AdsReport::SayChoice(const QEL::Ads::Internal::AdConfigHandler& handler) {
    if (!handler.currentCountryGroup) {
        say_("ads: no country group for " + handler.currentLocale);
    } else {
        say_("ads: group " + handler.currentSubConfigLocale + ", " + handler.CurrentSubConfigName());
    }
    // The run counters first, then the configuration's own by name.
    std::string line = "ads: counters";
    // A space before the first counter and a comma before the rest give a line such as "ads:
    // counters a 1, b 2".
    const char* sep = " ";
    auto add = [&](const std::string& name, int value) {
        line += sep + name + " " + std::to_string(value);
        sep = ", ";
    };
    const char* runCounters[] = {QEL::Ads::Internal::AdConfigHandler::SessionCounterName,
                                 QEL::Ads::Internal::AdConfigHandler::SessionTimeCounterName};
    for (const char* name : runCounters) add(name, handler.GetCounterValue(name));
    // The two run counters may be in this map as well, so they are skipped here to keep them from
    // printing twice.
    for (const auto& [name, counter] : handler.counterStatus.counters)
        if (name != runCounters[0] && name != runCounters[1]) add(name, counter->value);
    say_(line);
}

void AdsReport::OnEndOfFrame() {
    using QEL::Ads::AdManagerCore;
    using QEL::Ads::AgeTagManager;
    const MyAdManager* ads = MyAdManager::instance();
    // Returning before a flag is touched means no step is lost: it is reported on the first frame
    // that has both a manager and an output.
    if (!ads || !say_) return;
    const AdManagerCore::Stage stage = ads->stage();
    // A set-up that fails before this is first seen prints no start line, only the error further
    // down.
    if (!started_ && stage != AdManagerCore::Stage::NotStarted &&
        stage != AdManagerCore::Stage::SetUpFailed) {
        started_ = true;
        say_("ads: started, locale " + ads->currentLocale() + ", " +
             std::to_string(QEL::Ads::AdParameters::current.GetRewardedVideoSlotAdsCount()) +
             " rewarded slots");
    }
    const auto* handler = ads->configHandlerComponent();
    // A failed set-up is let through on purpose of the test: the source and download outcome are
    // then still printed.
    if (!adConfig_ && handler && stage != AdManagerCore::Stage::WaitingForConfig &&
        stage != AdManagerCore::Stage::NotStarted) {
        adConfig_ = true;
        const auto& downloader = handler->downloader();
        say_(std::string("ads: configuration ") +
             QEL::Ads::Internal::ConfigSourceName(downloader.currentConfigSource()) + ", id " +
             (handler->config.id.empty() ? std::string("none") : handler->config.id) +
             "; download: " + downloader.downloadOutcome());
    }
    // The age configuration counts once it is set and either the age manager is ready or set-up
    // has failed, since after a failure readiness may not come.
    if (!ageConfig_ && AgeTagManager::isConfigSet &&
        (ads->IsAgeTagManagerReady() || stage == AdManagerCore::Stage::SetUpFailed)) {
        ageConfig_ = true;
        const std::string rating = QEL::Ads::AdParameters::current.applicationContentRating;
        say_(std::string("ads: age-gate configuration ") +
             AgeTagManager::SourceName(AgeTagManager::currentSource) + ": gate " +
             (AgeTagManager::currentConfig.SystemEnabled ? "on" : "off") +
             (rating.empty() ? std::string() : ", rating " + rating));
    }
    // Guards only the final step. The tests above it still run after that, so a configuration line
    // can come later than the settled one.
    if (settled_) return;
    if (stage == AdManagerCore::Stage::NoModule || stage == AdManagerCore::Stage::ModuleReady) {
        if (stage == AdManagerCore::Stage::NoModule) say_("ads: age settled, no module this run");
        SayChoice(*handler);
        say_("ads: module step: " + ads->moduleOutcome());
    } else if (stage == AdManagerCore::Stage::VersionExcluded)
        say_("ads: this version shows no ads");
    else if (stage == AdManagerCore::Stage::SetUpFailed)
        say_("ads: set-up error, no ads this run");
    else
        return;
    // Reached only from a final stage. Stages in between return above, leaving the flag down so
    // the next frame looks again.
    settled_ = true;
}
