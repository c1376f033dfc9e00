#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsLog.h"

namespace engine {

// The engine's own analytics service. Nothing leaves the machine: each custom event is
// kept (the latest kKeptEvents of them, for tests and tools) and written to the analytics
// log with the sink name "engine". Main thread.
class Analytics {
public:
    using Dictionary = AnalyticsDictionary;

    struct CustomEventRecord {
        std::string name;
        Dictionary parameters;
    };
    static constexpr std::size_t kKeptEvents = 1000;
    static constexpr std::string_view kSinkName = "engine";

    static void CustomEvent(const std::string& customEventName, const Dictionary& eventData = {});

    // The latest events, oldest first. Cleared with every engine.
    static std::vector<CustomEventRecord> events();
    static void ClearEvents();
};

}  // namespace engine
