#pragma once

#include <cmath>

namespace QEL::Ads::Internal {

// Timing of the counter handler's per-frame step, in seconds of foreground time.
struct SessionDurationInfo {
    float duration = 0.0f;
    // Period of the "session_time" increment, and the amount added each period.
    float incrementTime = 1.0f;
    int timeUnitsToIncrement = 1;
    float timeUntilIncrement = 0.0f;
    // Period of saving the counters.
    float saveTime = 60.0f;
    float timeUntilSave = 0.0f;
    // Period of choosing the sub-configuration again.
    float configRefreshTime = 60.0f;
    float timeUntilRefresh = 0.0f;

    // The amount per period: the period rounded to the nearest whole number, halves to the even one.
    void Refresh() { timeUnitsToIncrement = static_cast<int>(std::nearbyint(incrementTime)); }
};

}  // namespace QEL::Ads::Internal
