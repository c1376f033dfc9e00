/*
 * Passes the core's ad calls on to the mediation SDK, setting the consent metadata ahead of the
 * SDK's start and again for banner loads, interstitial loads and rewarded fetches. Init hands over
 * the application key and attaches the event listener. Rewarded calls turn a slot number into a
 * placement name through the project parameters, and a slot without one stops here without
 * reaching the SDK. Readiness is asked of the SDK each time; the state kept here is the set of
 * slots already warned about.
 */
#include "game/ads/mediation/IronSourceManager.h"

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AdSetupError.h"
#include "game/ads/mediation/IronSourceAdsListener.h"
#include "game/core/base/ParameterManager.h"
#include "sdk/ads/Mediation.h"

namespace QEL::Ads::Internal {

using QEL::ProjectPluginParameters::ParameterManager;
using sdk::ads::Mediation;

IronSourceManager::Metadata IronSourceManager::ConsentMetadata(MetadataMoment moment) {
    const bool atInit = moment == MetadataMoment::Init;
    auto text = [atInit](bool value) -> std::string {
        if (atInit) return value ? "true" : "false";
        return value ? "True" : "False";
    };
    // The network reads "do_not_sell" as given: it follows the under-age tag, not a user's
    // opt-out of sale, and is told only once.
    const std::optional<bool> underAge = AdHelper::Gettag_for_under_age_of_consentVal();
    const std::optional<bool> child = AdHelper::GetTagForChildDirectedTreatmentVal();
    // With the under-age tag true and the child tag unset, Init gives do_not_sell=true and
    // AdMob_TFUA=true, while a request gives AdMob_TFUA=True alone. With both unset the list is
    // empty and nothing is sent.
    Metadata out;
    if (atInit && underAge) out.emplace_back("do_not_sell", text(*underAge));
    if (child) out.emplace_back("AdMob_TFCD", text(*child));
    if (underAge) out.emplace_back("AdMob_TFUA", text(*underAge));
    return out;
}

// The tags are read afresh on each call, so a value changed since Init reaches the SDK with the
// next request.
void IronSourceManager::SetMetadata(MetadataMoment moment) {
    for (const auto& [key, value] : ConsentMetadata(moment)) Mediation::SetMetaData(key, value);
}

std::optional<std::string> IronSourceManager::GetAdPlacementFromAdSlot(int adSlot) {
    const ParameterManager& parameters = ParameterManager::Instance();
    // Slot 1 is tried as ads_ironsource_fs_video_01 and then as ads_ironsource_fs_video_1; when
    // both exist the two-digit name wins. From slot 10 up the two names are the same.
    const std::string padded =
        std::string(rewardedVideoPrefix) + engine::NumberFormat::ToString(adSlot, "00");
    if (parameters.Has(padded)) return parameters.Get(padded);
    const std::string plain = std::string(rewardedVideoPrefix) + engine::NumberFormat::ToString(adSlot);
    if (parameters.Has(plain)) return parameters.Get(plain);
    return std::nullopt;
}

std::optional<std::string> IronSourceManager::SlotPlacement(int adSlot) {
    auto placement = GetAdPlacementFromAdSlot(adSlot);
    // insert().second is true only for a slot not yet in the set, so a caller that polls
    // IsRewardedVideoLoaded gets one warning per slot and not one per call.
    if (!placement && slotsWithoutPlacement_.insert(adSlot).second)
        engine::Debug::LogWarning(std::string(LogTag) + "rewarded slot " +
                                  engine::NumberFormat::ToString(adSlot) +
                                  " has no placement parameter: it is never loaded or shown");
    return placement;
}

void IronSourceManager::Init(const std::string&, const std::string&, const std::string&,
                             const std::map<std::string, std::string>&, const std::string&) {
    const ParameterManager& parameters = ParameterManager::Instance();
    if (!parameters.Has(kAppKeyParameter))
        throw AdSetupError(std::string("the project parameter \"") + kAppKeyParameter +
                           "\" is missing: the network cannot start");
    const std::string appKey = parameters.Get(kAppKeyParameter);
    // Metadata and listener go in ahead of Mediation::Init, so the SDK starts with the consent
    // values set and events raised during its start already have a receiver.
    SetMetadata(MetadataMoment::Init);
    IronSourceAdsListener::ListenForEvents();
    Mediation::ValidateIntegration();
    Mediation::Init(appKey);
}

void IronSourceManager::LoadBanner() {
    SetMetadata(MetadataMoment::Request);
    Mediation::LoadBanner();
}

void IronSourceManager::DestroyBanner() { Mediation::DestroyBanner(); }

void IronSourceManager::FetchInterstitial() {
    SetMetadata(MetadataMoment::Request);
    Mediation::LoadInterstitial();
}

void IronSourceManager::ShowInterstitial() { Mediation::ShowInterstitial(); }
bool IronSourceManager::IsInterstitialLoaded() { return Mediation::IsInterstitialReady(); }

// The SDK loads its rewarded videos by itself.
void IronSourceManager::FetchRewardedVideo(int) { SetMetadata(MetadataMoment::Request); }

void IronSourceManager::ShowRewardedVideo(int adSlot) {
    if (const auto placement = SlotPlacement(adSlot)) Mediation::ShowRewardedVideo(*placement);
}

bool IronSourceManager::IsRewardedVideoLoaded(int adSlot) {
    const auto placement = SlotPlacement(adSlot);
    // The placement test comes first because the last test dereferences it. A video that is
    // available still counts as not loaded while its placement is capped.
    return placement && Mediation::IsRewardedVideoAvailable() &&
           !Mediation::IsRewardedVideoPlacementCapped(*placement);
}

void IronSourceManager::SetPaused(bool pauseStatus) { Mediation::OnApplicationPause(pauseStatus); }

}  // namespace QEL::Ads::Internal
