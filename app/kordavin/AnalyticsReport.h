#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

// What the runner prints of the analytics: each event as a sink logs it
// ("analytics [backend] duels_start_1, 24 parameters"), and at the end where the log is and
// the counters that are not zero. Lives inside the engine it reports on.
class AnalyticsReport {
public:
    explicit AnalyticsReport(std::function<void(const std::string&)> say);
    void PrintSummary() const;

private:
    std::function<void(const std::string&)> say_;
    engine::Subscription logged_;
};
