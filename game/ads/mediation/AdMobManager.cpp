/*
 * Runs one ad network behind the IAdSetter calls and passes what its ad units report on to the
 * static listener. Init comes first: before it there is no rewarded wrapper and the interstitial
 * wrappers have no unit. Load results go from a wrapper straight to AdMobAdsListener, while closed
 * events pass through this object, which marks an interstitial as used or replaces a rewarded
 * wrapper. Every wrapper it sets up is given the same action queue, so Tick has to keep running.
 */
#include "game/ads/mediation/AdMobManager.h"

#include <utility>

#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AdMobAdsListener.h"
#include "game/ads/mediation/AdParameters.h"
#include "sdk/ads/MobileAds.h"

namespace QEL::Ads::Internal {

using Wrappers::InterstitialAdWrapper;
using Wrappers::RewardedVideoWrapper;

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

// The queue is made once and stays the same across repeated Init calls, so Tick has a single place
// to drain.
AdMobManager::AdMobManager()
    : pendingActionQueue_(std::make_shared<Networking::BlockingQueue<Wrappers::PendingAction>>()) {}

AdMobManager::~AdMobManager() = default;

sdk::ads::RequestConfiguration AdMobManager::BuildRequestConfiguration() {
    sdk::ads::RequestConfiguration configuration;
    switch (AdHelper::AdContentFilteringVal()) {
        case AdHelper::AdContentFiltering::G:
            configuration.maxAdContentRating = sdk::ads::MaxAdContentRating::G;
            break;
        case AdHelper::AdContentFiltering::PG:
            configuration.maxAdContentRating = sdk::ads::MaxAdContentRating::PG;
            break;
        case AdHelper::AdContentFiltering::T:
            configuration.maxAdContentRating = sdk::ads::MaxAdContentRating::T;
            break;
        case AdHelper::AdContentFiltering::MA:
            configuration.maxAdContentRating = sdk::ads::MaxAdContentRating::MA;
            break;
        case AdHelper::AdContentFiltering::None:
            break;
    }
    using Consent = sdk::ads::TagForUnderAgeOfConsent;
    using Child = sdk::ads::TagForChildDirectedTreatment;
    // No value leaves the configuration's default, while a stored false is sent as an explicit
    // False, so the test is for presence and not for the value.
    if (const auto underAge = AdHelper::Gettag_for_under_age_of_consentVal())
        configuration.tagForUnderAgeOfConsent = *underAge ? Consent::True : Consent::False;
    if (const auto child = AdHelper::GetTagForChildDirectedTreatmentVal())
        configuration.tagForChildDirectedTreatment = *child ? Child::True : Child::False;
    if (AdHelper::testModeEnabled) configuration.testDeviceIds = AdHelper::testDevices;
    return configuration;
}

void AdMobManager::Init(const std::string& /*appId*/, const std::string& entryId, const std::string& ingameId,
                        const std::map<std::string, std::string>& rewardedId, const std::string& bannerId) {
    // The configuration goes in before Initialize, so that the age tags and the content ceiling
    // are set when the network starts.
    sdk::ads::MobileAds::SetRequestConfiguration(BuildRequestConfiguration());
    // The module does not wait for the network's start.
    sdk::ads::MobileAds::Initialize([] {});
    AdMobAdsListener::Create();
    bannerAdUnitId = bannerId;
    // Wrappers of an earlier Init go, with their subscriptions.
    rewarded_.clear();
    entry_ = MakeInterstitial(entryId);
    ingame_ = MakeInterstitial(ingameId);
    // Only the ids are passed on; SlotWrapper later finds a unit by its id. Two names with one id
    // give two wrappers, of which it returns the first.
    for (const auto& entry : rewardedId) rewarded_.push_back(MakeRewarded(entry.second));
}

AdMobManager::Unit<InterstitialAdWrapper> AdMobManager::MakeInterstitial(const std::string& id) {
    // The unit starts with a default wrapper, so even without an id its pointer is valid and
    // callers can dereference it unchecked.
    Unit<InterstitialAdWrapper> unit;
    // A unit without an id never loads and never counts as loaded.
    if (id.empty()) return unit;
    InterstitialAdWrapper& w = *unit.wrapper;
    w.Create(id, pendingActionQueue_);
    unit.subscriptions += w.AdLoadSuccessEvent.Subscribe(&AdMobAdsListener::InterstitialLoaded);
    unit.subscriptions += w.AdLoadFailEvent.Subscribe(&AdMobAdsListener::InterstitialLoadFail);
    // Closed comes here first because the wrapper has to be marked as used. The lambda holds a
    // bare this, so the subscription must end no later than the manager.
    unit.subscriptions +=
        w.AdClosedEvent.Subscribe([this](const std::string& closed) { InterstitialClosed(closed); });
    return unit;
}

AdMobManager::Unit<RewardedVideoWrapper> AdMobManager::MakeRewarded(const std::string& id) {
    Unit<RewardedVideoWrapper> unit;
    if (id.empty()) return unit;
    RewardedVideoWrapper& w = *unit.wrapper;
    w.Create(id, pendingActionQueue_);
    unit.subscriptions += w.AdLoadSuccessEvent.Subscribe(&AdMobAdsListener::RewardedVideoLoaded);
    unit.subscriptions += w.AdLoadFailEvent.Subscribe(&AdMobAdsListener::RewardedVideoLoadFail);
    unit.subscriptions += w.AdClosedEvent.Subscribe(
        [this](const std::string& closed, bool rewardEarned) { RewardedVideoClosed(closed, rewardEarned); });
    return unit;
}

// ---- banner

void AdMobManager::LoadBanner() {
    banner_->Create(bannerAdUnitId, engine::Vector2{320.0f, 50.0f}, BannerPosition::Bottom,
                    pendingActionQueue_);
    // The core retries a failed banner through here: the listener is connected once.
    if (bannerSubscriptions_.size() == 0) {
        // DestroyBanner empties the bag, so the next LoadBanner passes this test and connects the
        // listener again.
        bannerSubscriptions_ += banner_->LoadSuccessEvent.Subscribe(&AdMobAdsListener::BannerLoaded);
        bannerSubscriptions_ += banner_->ClosedEvent.Subscribe(&AdMobAdsListener::BannerHide);
        bannerSubscriptions_ += banner_->LoadFailEvent.Subscribe(&AdMobAdsListener::BannerLoadFailed);
    }
    banner_->Load();
    banner_->SetVisibility(true);
}

void AdMobManager::HideBanner() { banner_->SetVisibility(false); }

// The view itself stays as it is.
void AdMobManager::DestroyBanner() { bannerSubscriptions_.Clear(); }

void AdMobManager::RequestBanner() { banner_->Load(); }
bool AdMobManager::IsBannerLoaded() const { return banner_->IsLoaded(); }
bool AdMobManager::IsBannerVisible() const { return banner_->IsVisible(); }
void AdMobManager::SetBannerVisibility(bool visible) { banner_->SetVisibility(visible); }

// ---- interstitials

void AdMobManager::FetchInterstitial() { MainInterstitial().Load(); }
void AdMobManager::ShowInterstitial() { MainInterstitial().TryShow(); }
bool AdMobManager::IsInterstitialLoaded() { return MainInterstitial().IsLoaded(); }

void AdMobManager::RequestEntryInterstitial() { entry_.wrapper->Load(); }
void AdMobManager::RequestIngameInterstitial() { ingame_.wrapper->Load(); }
void AdMobManager::ForceCacheInterstitial() {
    if (!ingame_.wrapper->IsLoaded() && !ingame_.wrapper->IsLoading()) ingame_.wrapper->Load();
}
bool AdMobManager::IsEntryInterstitialCached() const { return entry_.wrapper->IsLoaded(); }
bool AdMobManager::IsGameInterstitialCached() const { return ingame_.wrapper->IsLoaded(); }
bool AdMobManager::TryShowEntryInterstitial() { return entry_.wrapper->TryShow(); }
bool AdMobManager::TryShowGameInterstitial() { return ingame_.wrapper->TryShow(); }

// The mark is set before the listener hears of the close, so a handler that looks at the wrapper
// already sees it. The in-game unit is tested first: if both share an id, only that one is marked.
// An id matching neither is still reported.
void AdMobManager::InterstitialClosed(const std::string& id) {
    if (ingame_.wrapper->IsInitialized() && id == ingame_.wrapper->id())
        ingame_.wrapper->wasUsed = true;
    else if (entry_.wrapper->IsInitialized() && id == entry_.wrapper->id())
        entry_.wrapper->wasUsed = true;
    AdMobAdsListener::InterstitialClosed(id);
}

// ---- rewarded videos

RewardedVideoWrapper* AdMobManager::SlotWrapper(int adSlot) {
    // The slot is resolved through the project parameters on each call, not stored with the
    // wrapper. Null covers both a slot without a parameter and a unit id that no initialized
    // wrapper holds.
    const auto unitId = AdParameters::current.GetRewardedVideoAdUnitId(adSlot);
    if (!unitId) return nullptr;
    for (auto& unit : rewarded_)
        if (unit.wrapper->IsInitialized() && unit.wrapper->id() == *unitId) return unit.wrapper.get();
    return nullptr;
}

void AdMobManager::FetchRewardedVideo(int adSlot) {
    if (auto* w = SlotWrapper(adSlot)) w->Load();
}

void AdMobManager::ShowRewardedVideo(int adSlot) {
    if (auto* w = SlotWrapper(adSlot)) w->TryShow();
}

bool AdMobManager::IsRewardedVideoLoaded(int adSlot) {
    auto* w = SlotWrapper(adSlot);
    return w && w->IsLoaded();
}

void AdMobManager::RewardedVideoClosed(const std::string& id, bool rewardEarned) {
    // The listener is told before the wrapper is replaced, so its handlers run while the closed
    // one is still in the list.
    AdMobAdsListener::RewardedVideoClosed(id, rewardEarned);
    RecreatePlacement(id);
}

void AdMobManager::RecreatePlacement(const std::string& id) {
    for (auto it = rewarded_.begin(); it != rewarded_.end(); ++it) {
        if (!it->wrapper->IsInitialized() || it->wrapper->id() != id) continue;
        // The fresh unit goes to the end: closing A in A, B, C leaves B, C, A. Lookups go by id,
        // so the order matters only among units sharing one. The loop must stop here, as erase
        // invalidates the iterator.
        rewarded_.erase(it);
        rewarded_.push_back(MakeRewarded(id));
        return;
    }
}

// The result holds copies of the shared pointers, so Tick can walk it while a close changes
// rewarded_, and a removed wrapper lives until the walk ends.
std::vector<std::shared_ptr<RewardedVideoWrapper>> AdMobManager::rewardedVideo() const {
    std::vector<std::shared_ptr<RewardedVideoWrapper>> out;
    for (const auto& unit : rewarded_) out.push_back(unit.wrapper);
    return out;
}

// ---- frame, status, modes

void AdMobManager::Tick() {
    // The network's answers, in the order they came.
    while (auto action = pendingActionQueue_->DequeueNonBlocking()) (*action)();
    // An outcome found here reaches the listener in the next frame's drain.
    for (const auto& w : rewardedVideo()) w->Tick();
}

std::string AdMobManager::GetDebugString() {
    std::string out = "Cached:\n";
    out += std::string(" - ") + (isEntryMain ? "[Main] " : "") +
           "Entry: " + TrueFalse(entry_.wrapper->IsLoaded()) + "\n";
    out += std::string(" - ") + (isEntryMain ? "" : "[Main] ") +
           "Ingame: " + TrueFalse(ingame_.wrapper->IsLoaded()) + "\n";
    const int slots = AdParameters::current.GetRewardedVideoSlotAdsCount();
    // Slots count from 1, and one with no wrapper prints False just like one whose ad is not
    // loaded.
    for (int slot = 1; slot <= slots; ++slot)
        out += std::string(" - Rewarded: ") + TrueFalse(IsRewardedVideoLoaded(slot)) + "\n";
    return out;
}

bool AdMobManager::IsTablet() { return AdHelper::IsTablet(); }
bool AdMobManager::IsTestMode() { return AdHelper::testModeEnabled; }
// Only the flag changes here; the test devices are sent when Init next builds the configuration.
void AdMobManager::SetTestMode(bool value) { AdHelper::testModeEnabled = value; }

}  // namespace QEL::Ads::Internal
