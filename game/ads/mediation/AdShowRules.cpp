// The ad manager's game-facing half: whether and when an interstitial, a rewarded video or
// the banner is shown, and the counter trigger. Every conjunction stops at its first false term.
#include "engine/core/Routine.h"
#include "game/ads/mediation/AdManagerCore.h"

namespace QEL::Ads {

bool AdManagerCore::AdsEnabled() const { return !AdHelper::currentAppVersionNoAds; }

bool AdManagerCore::ShowInterstitial() {
    if (!IsConnected()) return false;
    adSetter->ShowInterstitial();
    return true;
}

bool AdManagerCore::IsInterstitialReady() const {
    return ConfigReadyOrTimedOut() && adSetterInitialized && IsConnected() &&
           adSetter->IsInterstitialLoaded();
}

bool AdManagerCore::CanFetchToShowEntryInterstitial() const {
    return AdsEnabled() && configHandler && configHandler->IsEntryInterstitialEnabled() && IsConnected();
}

bool AdManagerCore::CanShowEntryInterstitial() const {
    return CanFetchToShowEntryInterstitial() && IsInterstitialReady();
}

bool AdManagerCore::TryShowEntryInterstitial() {
    if (!CanShowEntryInterstitial()) return false;
    configHandler->ResetCountersOnEntryShow();
    ShowInterstitial();
    return true;
}

bool AdManagerCore::CanFetchToShowInGameInterstitial(const std::string& trigger) const {
    return AdsEnabled() && adSetterInitialized && configHandler &&
           configHandler->CanShowIngameInterstitial(trigger) && IsConnected();
}

bool AdManagerCore::CanShowInGameInterstitial(const std::string& trigger) const {
    return CanFetchToShowInGameInterstitial(trigger) && IsInterstitialReady();
}

// True once the rule held, even if the module then fails to show: that failure comes back as
// its own event and retry.
bool AdManagerCore::ShowInGameInterstitial(const std::string& trigger) {
    if (!CanShowInGameInterstitial(trigger)) return false;
    ShowIngameInterstitialNow();
    return true;
}

bool AdManagerCore::ShowInGameInterstitialNoConfig() {
    if (!(AdsEnabled() && adSetterInitialized && IsConnected() && IsInterstitialReady())) return false;
    ShowIngameInterstitialNow();
    return true;
}

void AdManagerCore::ShowIngameInterstitialNow() {
    ShowInterstitial();
    configHandler->ResetCountersOnIngameShow();
    configHandler->firstGameInterstitialShown = true;
}

bool AdManagerCore::IsRewardedVideoReady(int adSlot) {
    return ConfigReadyOrTimedOut() && adSetterInitialized && IsConnected() &&
           adSetter->IsRewardedVideoLoaded(adSlot);
}

void AdManagerCore::ShowRewardedVideo(int adSlot) {
    if (!IsConnected()) return;
    // Without a module nothing is asked and nothing is counted.
    if (!adSetterInitialized) return;
    adSetter->ShowRewardedVideo(adSlot);
    // Lowered whether or not a video was there to show, and with no floor: a counter may go
    // below 0.
    if (configHandler) configHandler->DecrementCountersOnVideoShow();
}

void AdManagerCore::CreateStandardBanner() { StartCoroutine(BannerWait()); }

engine::Routine AdManagerCore::BannerWait() {
    while (!(ConfigReadyOrTimedOut() && adSetterInitialized)) co_await engine::NextFrame{};
    RequestBanner();
}

void AdManagerCore::RequestBanner() {
    if (AdsEnabled() && adSetterInitialized) adSetter->LoadBanner();
}

void AdManagerCore::DestroyBanner() {
    if (adSetterInitialized) adSetter->DestroyBanner();
}

void AdManagerCore::IncrementCountersForTrigger(const std::string& triggerName, int amount) {
    if (configHandler) configHandler->IncrementCountersForTrigger(triggerName, amount);
}

int AdManagerCore::GetCounterValue(const std::string& name) const {
    return configHandler ? configHandler->GetCounterValue(name) : 0;
}

std::optional<std::string> AdManagerCore::GetRewardedVideoAdUnitId(int adSlot) const {
    return AdParameters::current.GetRewardedVideoAdUnitId(adSlot);
}

int AdManagerCore::GetRewardedVideoAdSlot(const std::string& adUnitId) const {
    return AdParameters::current.GetRewardedVideoAdSlot(adUnitId);
}

int AdManagerCore::GetSnrIngameTimeout() const {
    return configHandler ? configHandler->config.snrIngameTimeout : 0;
}
int AdManagerCore::GetSnrRewardedTimeout() const {
    return configHandler ? configHandler->config.snrRewardedTimeout : 0;
}

}  // namespace QEL::Ads
