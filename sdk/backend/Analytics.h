#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/AnalyticsLog.h"

namespace sdk::backend {

// A parameter of a backend analytics event: a name with a text, double or 64-bit integer.
using Parameter = engine::AnalyticsParameter;

// The backend SDK's analytics. Events go nowhere but this machine: each is kept (the
// latest kKeptEvents, for tests and tools) with its parameters in the order given, and
// written to the analytics log with the sink name "backend". Main thread.
class Analytics {
public:
    static constexpr std::size_t kKeptEvents = 1000;
    static constexpr std::string_view kSinkName = "backend";

    struct LoggedEvent {
        std::string name;
        std::vector<Parameter> parameters;
    };

    static void LogEvent(const std::string& name) { LogEvent(name, std::span<const Parameter>()); }
    static void LogEvent(const std::string& name, std::span<const Parameter> parameters);

    // The latest events, oldest first. Cleared with every engine.
    static std::vector<LoggedEvent> events();
    static void ClearEvents();
};

}  // namespace sdk::backend
