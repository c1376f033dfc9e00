/*
 * Links the mediation SDK's impression event to attribution through one file-wide subscription:
 * Register fills it, and each impression then passes through the two forwarding methods to
 * SingularManager.
 */
#include "game/services/analytics/AdImpressionTrack.h"

#include "engine/core/StaticReset.h"
#include "game/services/analytics/SingularManager.h"
#include "sdk/ads/MediationNetwork.h"

namespace {
engine::Subscription impressionSubscription;

// The reset drops the subscription, after which Register can subscribe again.
[[maybe_unused]] const bool resetRegistered =
    engine::RegisterStaticReset([] { impressionSubscription = {}; });
}  // namespace

void AdImpressionTrack::Register() {
    // A second subscription would report each impression twice.
    if (impressionSubscription.active()) return;
    impressionSubscription = OnImpressionSuccess().Subscribe(
        [](const sdk::ads::ImpressionData* data) { OnAdImpressionSuccess(data); });
}

bool AdImpressionTrack::registered() { return impressionSubscription.active(); }

engine::SyncEvent<const sdk::ads::ImpressionData*>& AdImpressionTrack::OnImpressionSuccess() {
    return sdk::ads::MediationNetwork::Current().events().impression;
}

void AdImpressionTrack::OnAdImpressionSuccess(const sdk::ads::ImpressionData* impressionData) {
    SendAdImpressionEvent(impressionData);
}

void AdImpressionTrack::SendAdImpressionEvent(const sdk::ads::ImpressionData* impressionData) {
    // The SDK hands over a pointer, which is checked here because SingularManager is given a
    // dereferenced value.
    if (impressionData) SingularManager::SendAdImpressionEvent(*impressionData);
}
