/*
 * Keeps recent events in one process-wide queue, emptied by a static reset as well as by callers,
 * and forwards each new event to the analytics log.
 */
#include "sdk/backend/Analytics.h"

#include <deque>

#include "engine/core/StaticReset.h"

namespace sdk::backend {

namespace {

std::deque<Analytics::LoggedEvent>& Kept() {
    static std::deque<Analytics::LoggedEvent> kept;
    return kept;
}

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { Kept().clear(); });

}  // namespace

void Analytics::LogEvent(const std::string& name, std::span<const Parameter> parameters) {
    auto& kept = Kept();
    // Room is made before adding: with 1000 kept, the next event leaves 1000.
    if (kept.size() >= kKeptEvents) kept.pop_front();
    kept.push_back({name, {parameters.begin(), parameters.end()}});
    engine::AnalyticsLog::Write(kSinkName, name, parameters);
}

std::vector<Analytics::LoggedEvent> Analytics::events() { return {Kept().begin(), Kept().end()}; }

void Analytics::ClearEvents() { Kept().clear(); }

}  // namespace sdk::backend
