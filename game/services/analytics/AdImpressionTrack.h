#pragma once

#include "engine/core/Event.h"
#include "sdk/ads/MediationTypes.h"

// Hands every impression of the mediation SDK to attribution as ad revenue. This is the one
// path by which ad revenue reaches attribution, so one impression makes one report.
class AdImpressionTrack {
public:
    AdImpressionTrack() = delete;
    static constexpr const char* LogTag = "[AdImpressionTrack] ";

    // Subscribes OnAdImpressionSuccess to the mediation's impression event, once a run
    // however often it is called.
    static void Register();
    static bool registered();
    // The mediation SDK's impression-success event (of the running engine's network).
    static engine::SyncEvent<const sdk::ads::ImpressionData*>& OnImpressionSuccess();

    // Both forward an impression that carries data to SingularManager; no data, no report.
    static void OnAdImpressionSuccess(const sdk::ads::ImpressionData* impressionData);
    static void SendAdImpressionEvent(const sdk::ads::ImpressionData* impressionData);
};
