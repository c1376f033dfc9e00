/*
 * Forwards the app's static calls to the MediationNetwork of the running engine and keeps no state
 * of its own. Results do not come back from the load and show calls; they arrive through events(),
 * while the readiness queries read the network's current state.
 */
#include "sdk/ads/Mediation.h"

namespace sdk::ads {

namespace {
// Looked up for each call, because a kept reference could outlast the engine that owns the
// network.
MediationNetwork& Network() { return MediationNetwork::Current(); }
}  // namespace

void Mediation::SetMetaData(const std::string& key, const std::string& value) {
    Network().SetMetaData(key, value);
}
void Mediation::ValidateIntegration() { Network().ValidateIntegration(); }
void Mediation::Init(const std::string& appKey) { Network().Init(appKey); }
void Mediation::OnApplicationPause(bool paused) { Network().SetPaused(paused); }
Mediation::Events& Mediation::events() { return Network().events(); }

void Mediation::LoadInterstitial() { Network().LoadInterstitial(); }
void Mediation::ShowInterstitial() { Network().ShowInterstitial(); }
bool Mediation::IsInterstitialReady() { return Network().interstitialReady(); }

bool Mediation::IsRewardedVideoAvailable() { return Network().rewardedAvailable(); }
bool Mediation::IsRewardedVideoPlacementCapped(const std::string& placement) {
    return Network().IsCapped(placement);
}
void Mediation::ShowRewardedVideo(const std::string& placement) { Network().ShowRewardedVideo(placement); }

void Mediation::LoadBanner() { Network().LoadBanner(); }
void Mediation::DestroyBanner() { Network().DestroyBanner(); }

}  // namespace sdk::ads
