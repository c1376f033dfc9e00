/*
 * Keeps the latest custom events in a queue and passes each one on to the analytics log.
 */
#include "engine/analytics/Analytics.h"

#include "engine/core/StaticReset.h"

namespace engine {

namespace {

// Built on first use, so it does not depend on the order in which static objects start.
std::deque<Analytics::CustomEventRecord>& Kept() {
    static std::deque<Analytics::CustomEventRecord> kept;
    return kept;
}

[[maybe_unused]] const bool resetRegistered = RegisterStaticReset([] { Kept().clear(); });

}  // namespace

void Analytics::CustomEvent(const std::string& customEventName, const Dictionary& eventData) {
    auto& kept = Kept();
    // Makes room first: with 1000 events kept, the next one pushes out the oldest.
    if (kept.size() >= kKeptEvents) kept.pop_front();
    kept.push_back({customEventName, eventData});

    AnalyticsLog::Write(kSinkName, customEventName, eventData);
}

std::vector<Analytics::CustomEventRecord> Analytics::events() { return {Kept().begin(), Kept().end()}; }

void Analytics::ClearEvents() { Kept().clear(); }

}  // namespace engine
