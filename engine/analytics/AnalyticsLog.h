#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// A value an analytics sink takes: a text, a double or a 64-bit integer.
using AnalyticsValue = std::variant<std::string, double, std::int64_t>;

// Parameters by name, as the dictionary sinks take them.
using AnalyticsDictionary = std::map<std::string, AnalyticsValue>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    AnalyticsParameter() = default;
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
};

// A dictionary's entries as a parameter list, in name order.
std::vector<AnalyticsParameter> ToParameters(const AnalyticsDictionary& dictionary);

// What a developer reads of the analytics on this machine: every sink (the engine's own
// analytics service and the SDK stand-ins) appends one JSON line per event it is given to
// "analytics.jsonl" in the persistent data folder, in call order:
//
//     {"frame":41,"sink":"backend","name":"duels_start_1","parameters":{"hard_state":5.0,...}}
//
// The file is capped at 4 MB: the full file becomes "analytics.old.jsonl". A folder that
// cannot be written costs one warning; the sinks go on recording what they are given.
// Only what a sink was given as an event goes in. Main thread (as the sinks are).
class AnalyticsLog {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kOldFileName = "analytics.old.jsonl";
    static constexpr std::uint64_t kMaxBytes = 4u << 20;

    struct Line {
        std::int64_t frame = 0;
        std::string_view sink;
        std::string_view name;
        std::size_t parameterCount = 0;
    };

    // Writes one line for an event a sink received (also without a running engine: then
    // nothing is written, but listeners still hear of it).
    static void Write(std::string_view sink, std::string_view name,
                      std::span<const AnalyticsParameter> parameters);
    // The same for a dictionary sink, its parameters in name order.
    static void Write(std::string_view sink, std::string_view name, const AnalyticsDictionary& parameters);
    // Heard after each event, written or not. Cleared with every engine.
    static Event<const Line&>& Logged();
    // Where the running engine's log is; empty without an engine.
    static std::filesystem::path path();
};

}  // namespace engine
