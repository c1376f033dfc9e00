// The ad manager's request queue: one load at a time, worked off by a routine, and the
// retries after failures and closes as delayed calls in game time.
#include <algorithm>

#include "engine/core/Time.h"
#include "game/ads/mediation/AdManagerCore.h"
#include "game/ads/mediation/Logger.h"

namespace QEL::Ads {

namespace {
constexpr std::string_view kTag = "[AdManager] ";
}  // namespace

bool AdManagerCore::IsReadyForRequests() const {
    return adSetterInitialized && (!AdParameters::current.delayInitialRequests || isRequestingReady);
}

void AdManagerCore::StartDelayedRequests() {
    if (!adSetterInitialized) {
        triedDelayedRequestsWithNoSetter = true;
        return;
    }
    if (AdParameters::current.delayInitialRequests) RequestInitialAds();
}

void AdManagerCore::RequestInitialAds() {
    isRequestingReady = true;
    const bool entryEnabled = configHandler && configHandler->IsEntryInterstitialEnabled();
    if (entryEnabled) EnqueueInterstitialRequest();
    const int slots = AdParameters::current.GetRewardedVideoSlotAdsCount();
    for (int slot = 1; slot <= slots; ++slot) EnqueueAdRequest(RequestContainer(RequestType::Rewarded, slot));
    if (!entryEnabled && configHandler && configHandler->AreAnyIngameInterstitialsActive())
        EnqueueInterstitialRequest();
}

void AdManagerCore::EnqueueInterstitialRequest() {
    EnqueueAdRequest(RequestContainer(RequestType::Interstitial));
}

void AdManagerCore::EnqueueRewardedRequest() {
    std::vector<int> slots;
    slots.swap(tempAdSlots);
    for (int slot : slots) EnqueueAdRequest(RequestContainer(RequestType::Rewarded, slot));
}

void AdManagerCore::EnqueueAdRequest(RequestContainer reqCont) {
    // Waiting or being worked on: a second is never queued.
    if (std::find(adRequestQueue.begin(), adRequestQueue.end(), reqCont) != adRequestQueue.end()) return;
    adRequestQueue.push_back(reqCont);
    if (!requestingAds) StartCoroutine(RequestWorker());
}

engine::Routine AdManagerCore::RequestWorker() {
    // Marked at once, so that requests of the same frame join this worker.
    requestingAds = true;
    co_await engine::NextFrame{};
    while (!adRequestQueue.empty()) {
        const RequestContainer request = adRequestQueue.front();
        // The budget counts real time: a paused game still loads its ads.
        float budget = secondsForRequestTimeout;
        auto loaded = [&] {
            return request.requestType == RequestType::Interstitial
                       ? adSetter->IsInterstitialLoaded()
                       : adSetter->IsRewardedVideoLoaded(request.adSlot);
        };
        if (request.requestType == RequestType::Interstitial)
            adSetter->FetchInterstitial();
        else
            adSetter->FetchRewardedVideo(request.adSlot);
        // An ad loaded at once costs no frame.
        while (budget > 0.0f && !loaded()) {
            budget -= engine::Time::unscaledDeltaTime();
            co_await engine::NextFrame{};
        }
        adRequestQueue.erase(adRequestQueue.begin());
        co_await engine::WaitForSecondsRealtime{secondsBetweenQueuedRequests};
    }
    requestingAds = false;
}

// The retries count game time: while a popup holds the time scale at 0 a closed or failed
// ad is not asked for again until the game runs on.
void AdManagerCore::ScheduleInterstitialRequest(float delaySeconds) {
    engine::Handle<AdManagerCore> self(this);
    Invoke(kEnqueueInterstitialRequest, delaySeconds, [self] {
        if (self) self->EnqueueInterstitialRequest();
    });
}

void AdManagerCore::ScheduleRewardedRequest(const std::string& adUnitId, float delaySeconds) {
    // A unit none of the slots names is asked for as slot 0, which has no unit.
    const int slot = GetRewardedVideoAdSlot(adUnitId);
    if (std::find(tempAdSlots.begin(), tempAdSlots.end(), slot) == tempAdSlots.end())
        tempAdSlots.push_back(slot);
    engine::Handle<AdManagerCore> self(this);
    Invoke(kEnqueueRewardedRequest, delaySeconds, [self] {
        if (self) self->EnqueueRewardedRequest();
    });
}

void AdManagerCore::RequestRewardedVideo(int adSlot) {
    if (adSetterInitialized) adSetter->FetchRewardedVideo(adSlot);
}

void AdManagerCore::RequestInterstitialVideo() {
    if (adSetterInitialized) adSetter->FetchInterstitial();
}

}  // namespace QEL::Ads
