#include "game/services/analytics/AnalyticsManager.h"

#include "engine/core/StaticReset.h"
#include "game/core/data/Prefs.h"

namespace {
std::shared_ptr<AnalyticsManager::Sink> sink;
std::vector<AnalyticsManager::Entry> recorded;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    sink.reset();
    recorded.clear();
});

enum class Balance { Hard, Soft };

void Record(const char* operation, float value, Balance currency) {
    AnalyticsManager::Entry e;
    e.operation = operation;
    e.value = value;
    if (const auto& profile = QEL::Firebase::Prefs::data) {
        e.profileValue = currency == Balance::Hard ? profile->hard : profile->soft;
    }
    recorded.push_back(std::move(e));
}
}  // namespace

void AnalyticsManager::UpdateHardValue(float hardNewValue) {
    if (sink) return sink->UpdateHardValue(hardNewValue);
    Record("UpdateHardValue", hardNewValue, Balance::Hard);
}

void AnalyticsManager::UpdateSoftValue(float softNewValue) {
    if (sink) return sink->UpdateSoftValue(softNewValue);
    Record("UpdateSoftValue", softNewValue, Balance::Soft);
}

void AnalyticsManager::UpdateAdHardValue(float hardNewValue) {
    if (sink) return sink->UpdateAdHardValue(hardNewValue);
    Record("UpdateAdHardValue", hardNewValue, Balance::Hard);
}

void AnalyticsManager::UpdateAdSoftValue(float softNewValue) {
    if (sink) return sink->UpdateAdSoftValue(softNewValue);
    Record("UpdateAdSoftValue", softNewValue, Balance::Soft);
}

void AnalyticsManager::LogEvent(const std::string& eventName, LogTo logTo) {
    if (sink) return sink->LogEvent(eventName, logTo);
    Entry e;
    e.operation = "LogEvent";
    e.eventName = eventName;
    e.logTo = logTo;
    recorded.push_back(std::move(e));
}

void AnalyticsManager::SetSink(std::shared_ptr<Sink> newSink) { sink = std::move(newSink); }

const std::vector<AnalyticsManager::Entry>& AnalyticsManager::Recorded() { return recorded; }

void AnalyticsManager::ClearRecorded() { recorded.clear(); }
