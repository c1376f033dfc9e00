#include "engine/analytics/AnalyticsLog.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/log/EventLog.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::unique_ptr<EventLog> log;
};

LogState& State() {
    static LogState state;
    return state;
}

Event<const AnalyticsLog::Line&>& LoggedEvent() {
    static Event<const AnalyticsLog::Line&> event;
    return event;
}

// Each engine writes to its own data folder.
[[maybe_unused]] const bool resetRegistered = RegisterStaticReset([] {
    {
        std::lock_guard lock(State().mutex);
        State().log.reset();
    }
    LoggedEvent().Clear();
});

EventLog* Log() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    auto& state = State();
    if (!state.log) {
        state.log = std::make_unique<EventLog>(
            engine->application().persistentDataPath, std::string(AnalyticsLog::kFileName),
            std::string(AnalyticsLog::kOldFileName), AnalyticsLog::kMaxBytes);
    }
    return state.log.get();
}

std::string LineText(std::int64_t frame, std::string_view sink, std::string_view name,
                     std::span<const AnalyticsParameter> parameters) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["sink"] = sink;
    line["name"] = name;
    nlohmann::ordered_json& values = line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    }
    // Texts that are not UTF-8 (an event name built from outside data) are written with
    // replacement characters rather than refused.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void AnalyticsLog::Write(std::string_view sink, std::string_view name,
                         std::span<const AnalyticsParameter> parameters) {
    Engine* engine = Engine::TryCurrent();
    const std::int64_t frame = engine ? engine->time().frameCount : 0;
    {
        std::lock_guard lock(State().mutex);
        if (EventLog* log = Log()) log->Write(LineText(frame, sink, name, parameters));
    }
    LoggedEvent().Raise(Line{frame, sink, name, parameters.size()});
}

std::vector<AnalyticsParameter> ToParameters(const AnalyticsDictionary& dictionary) {
    std::vector<AnalyticsParameter> list;
    list.reserve(dictionary.size());
    for (const auto& [key, value] : dictionary) {
        AnalyticsParameter p;
        p.name = key;
        p.value = value;
        list.push_back(std::move(p));
    }
    return list;
}

void AnalyticsLog::Write(std::string_view sink, std::string_view name,
                         const AnalyticsDictionary& parameters) {
    Write(sink, name, ToParameters(parameters));
}

Event<const AnalyticsLog::Line&>& AnalyticsLog::Logged() { return LoggedEvent(); }

std::filesystem::path AnalyticsLog::path() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return {};
    return engine->application().persistentDataPath / std::string(kFileName);
}

}  // namespace engine
