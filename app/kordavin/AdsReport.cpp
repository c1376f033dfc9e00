#include "app/kordavin/AdsReport.h"

#include "game/ads/game/MyAdManager.h"

void AdsReport::OnEndOfFrame() {
    using QEL::Ads::AdManagerCore;
    using QEL::Ads::AgeTagManager;
    const MyAdManager* ads = MyAdManager::instance();
    if (!ads || !say_) return;
    const AdManagerCore::Stage stage = ads->stage();
    if (!started_ && stage != AdManagerCore::Stage::NotStarted &&
        stage != AdManagerCore::Stage::SetUpFailed) {
        started_ = true;
        say_("ads: started, locale " + ads->currentLocale() + ", " +
             std::to_string(QEL::Ads::AdParameters::current.GetRewardedVideoSlotAdsCount()) +
             " rewarded slots");
    }
    if (!ageConfig_ && AgeTagManager::isConfigSet &&
        (ads->IsAgeTagManagerReady() || stage == AdManagerCore::Stage::SetUpFailed)) {
        ageConfig_ = true;
        const std::string rating = QEL::Ads::AdParameters::current.applicationContentRating;
        say_(std::string("ads: age-gate configuration ") +
             AgeTagManager::SourceName(AgeTagManager::currentSource) + ": gate " +
             (AgeTagManager::currentConfig.SystemEnabled ? "on" : "off") +
             (rating.empty() ? std::string() : ", rating " + rating));
    }
    if (settled_) return;
    if (stage == AdManagerCore::Stage::NoModule)
        say_("ads: age settled, no module yet");
    else if (stage == AdManagerCore::Stage::VersionExcluded)
        say_("ads: this version shows no ads");
    else if (stage == AdManagerCore::Stage::SetUpFailed)
        say_("ads: set-up error, no ads this run");
    else
        return;
    settled_ = true;
}
