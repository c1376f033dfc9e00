#pragma once

#include <string>

#include "engine/core/Event.h"

// Ad revenue per impression, reported to attribution.
struct ImpressionData {
    std::string adNetwork;
    double revenue = 0.0;
};

class AdImpressionTrack {
public:
    AdImpressionTrack() = delete;
    // Subscribes the revenue report to the mediation's impression event.
    static void Register();
    static bool registered();
    // The mediation's impression-success event.
    static engine::Event<const ImpressionData&>& OnImpressionSuccess();
};
