/*
 * Plays the ad network's part: a fetch goes to MockAdLoader and returns to a finish handler, which
 * stores the outcome in a loaded flag and tells the event hub; a show creates a MockAd, which
 * returns through AdClosed, where the flag is cleared. SetParent has to run before a fetch, since
 * it makes the loader. Init supplies the two interstitial ids that decide which flag a finished
 * load sets, while rewarded ids are looked up in AdParameters::current at each call.
 */
#include "game/ads/mediation/MockAdSetter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/AdsListener.h"
#include "game/ads/mediation/Logger.h"
#include "game/ads/mediation/MockAd.h"

namespace QEL::Ads {

using Internal::AdsListener;
using Internal::Logger;

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

void MockAdSetter::SetParent(engine::GameObject& go) {
    listener = engine::Handle<AdsListener>(go.GetComponent<AdsListener>());
    engine::GameObject& child = engine::GameObject::Create("MockAdLoader");
    child.transform().SetParent(&go.transform());
    adLoader = engine::Handle<MockAdLoader>(child.AddComponent<MockAdLoader>());
}

void MockAdSetter::Init(const std::string& /*appId*/, const std::string& entryInterstitialAdUnitId,
                        const std::string& ingameInterstitialAdUnitId,
                        const std::map<std::string, std::string>& rewardedVideoAdUnitId,
                        const std::string& /*bannerAdUnitId*/) {
    entryId = entryInterstitialAdUnitId;
    ingameId = ingameInterstitialAdUnitId;
    rewardedId = rewardedVideoAdUnitId;
}

void MockAdSetter::LoadBanner() { Logger::LogWarning(LogTag, "Mock banners arent supported"); }
void MockAdSetter::HideBanner() { Logger::LogWarning(LogTag, "Mock banners arent supported"); }
void MockAdSetter::DestroyBanner() { Logger::LogWarning(LogTag, "Mock banners arent supported"); }

void MockAdSetter::Request(const std::string& id, void (MockAdSetter::*finished)(const std::string&, bool)) {
    // Without a loader neither finish handler runs, so the core hears no event for this request,
    // not even a failure.
    if (!adLoader) {
        Logger::LogWarning(LogTag, "no loader (the module has no parent): " + id + " is not loaded");
        return;
    }
    // A load can outlast the module; the weak reference then lets the callback drop the result
    // instead of calling into a destroyed object. It works only while a shared_ptr owns the
    // module, as weak_from_this() is empty otherwise.
    std::weak_ptr<MockAdSetter> self = weak_from_this();
    adLoader->RequestAd(id, [self, finished](const std::string& loaded, bool result) {
        if (auto module = self.lock()) (module.get()->*finished)(loaded, result);
    });
}

void MockAdSetter::FetchInterstitial() { Request(MainId(), &MockAdSetter::InterstitialFetchFinished); }

void MockAdSetter::ShowInterstitial() {
    // Only the main interstitial's own flag counts: with the entry one main, a loaded in-game one
    // is not shown in its place.
    if (isEntryMain ? entryLoaded : ingameLoaded) ShowAd(MainId(), false);
}

bool MockAdSetter::IsInterstitialLoaded() { return isEntryMain ? entryLoaded : ingameLoaded; }

void MockAdSetter::FetchRewardedVideo(int adSlot) {
    // A slot without a unit is asked for under an empty id, as the network's module would.
    const std::string id = AdParameters::current.GetRewardedVideoAdUnitId(adSlot).value_or("");
    Request(id, &MockAdSetter::RewardedFetchFinished);
}

void MockAdSetter::ShowRewardedVideo(int adSlot) {
    if (!rewardedLoaded) return;
    ShowAd(AdParameters::current.GetRewardedVideoAdUnitId(adSlot).value_or(""), true);
}

std::string MockAdSetter::GetDebugString() {
    // With the entry interstitial main and alone loaded, this gives "Cached:[Main] True False -
    // Rewarded: False" and a line break.
    std::string out = "Cached:";
    out += std::string(isEntryMain ? "[Main] " : "") + TrueFalse(entryLoaded) + " ";
    out += std::string(isEntryMain ? "" : "[Main] ") + TrueFalse(ingameLoaded);
    out += std::string(" - Rewarded: ") + TrueFalse(rewardedLoaded) + "\n";
    return out;
}

void MockAdSetter::InterstitialFetchFinished(const std::string& id, bool result) {
    // The id decides and not isEntryMain, because the main interstitial can be switched while the
    // load is running.
    if (id == entryId)
        entryLoaded = result;
    else if (id == ingameId)
        ingameLoaded = result;
    if (result)
        AdsListener::OnInterstitialReceived();
    else
        AdsListener::OnInterstitialReceiveFailed();
}

void MockAdSetter::RewardedFetchFinished(const std::string& id, bool result) {
    rewardedLoaded = result;
    if (result)
        AdsListener::OnRewardedVideoReceived(id);
    else
        AdsListener::OnRewardedVideoReceiveFailed(id);
}

void MockAdSetter::ShowAd(const std::string& id, bool isRewarded) {
    engine::GameObject& object = engine::GameObject::Create("MockAd");
    engine::DontDestroyOnLoad(&object);
    auto* ad = object.AddComponent<MockAd>();
    ad->adId = id;
    // The ad stays across scene loads and may outlive this module; its Close then finds no setter
    // and only removes the object.
    ad->setter = weak_from_this();
    ad->isRewarded = isRewarded;
}

void MockAdSetter::AdClosed(const std::string& id, bool result) {
    if (AdParameters::current.AdUnitIdIsRewarded(id)) {
        // Cleared before the events go out, so a handler that asks for the loaded state already
        // sees the ad as used up. The reward outcome is reported ahead of the dismissal.
        rewardedLoaded = false;
        if (result)
            AdsListener::OnRewardedVideoReceivedReward(id);
        else
            AdsListener::OnRewardedVideoFailedReceiveReward(id);
        AdsListener::OnRewardedVideoDismissed(id);
        return;
    }
    // Closing either interstitial drops both flags, so the entry and the in-game one each need a
    // new fetch before they can be shown again.
    entryLoaded = false;
    ingameLoaded = false;
    AdsListener::OnInterstitialDismissed();
}

}  // namespace QEL::Ads
