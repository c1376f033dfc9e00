#include "game/services/analytics/RetentionManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/Routine.h"
#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"
#include "game/core/data/Prefs.h"
#include "game/core/util/CoroutineManager.h"
#include "game/core/util/InternetTime.h"
#include "game/services/analytics/AnalyticsManager.h"

using QEL::Firebase::Prefs;
using Outcome = RetentionManager::Step::Outcome;

namespace {

RetentionManager::Step step;
int reportsAsked = 0;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    step = {};
    reportsAsked = 0;
});

// The stored date of the last report, or none when it is absent or is no tick count a date
// can hold.
std::optional<engine::DateTime> StoredReportDate() {
    const std::string text = Prefs::Get(PrefKeys::RetentionLastReportDate, std::string());
    const auto ticks = engine::NumberParse::Int64(text);
    if (!ticks || *ticks < 0 || *ticks > engine::DateTime::MaxTicks) return std::nullopt;
    return engine::DateTime(*ticks, engine::DateTimeKind::Local);
}

// Whole calendar days from the date of `from` to the date of `to`.
std::int64_t CalendarDaysBetween(engine::DateTime from, engine::DateTime to) {
    return (to.date().ticks() - from.date().ticks()) / engine::TimeSpan::TicksPerDay;
}

bool IsEventDay(int day) {
    const auto& days = RetentionManager::customEventDays;
    return std::find(days.begin(), days.end(), day) != days.end();
}

// Sends the day's event once the player profile is there, then counts the report. Runs on the
// shared host, so a scene change does not end it.
engine::Routine RetentionEvent() {
    while (!Prefs::data) co_await engine::NextFrame{};
    const int day = RetentionManager::currentRetentionDay();
    step.day = day;
    if (IsEventDay(day)) {
        step.eventName = "D" + engine::NumberFormat::ToString(day) + "_retention";
        AnalyticsManager::LogEvent(step.eventName, LogTo::All);
    }
    RetentionManager::set_retentionDaysCount(RetentionManager::retentionDaysCount() + 1);
    step.outcome = Outcome::Reported;
}

}  // namespace

void RetentionManager::ReportRetentionEvent() {
    ++reportsAsked;
    step = {};
    step.outcome = Outcome::FetchingTime;
    InternetTime::GetTime([](engine::DateTime t) { OnDateDownloadSuccess(t); },
                          [](std::string failure) {
                              // Nothing is counted: a later start counts the days missed.
                              step.outcome = Outcome::TimeFailed;
                              step.failure = std::move(failure);
                          });
}

void RetentionManager::OnDateDownloadSuccess(engine::DateTime t) {
    // A stored date that does not read is treated as no report at all: the day is counted
    // afresh from today rather than never again.
    std::optional<engine::DateTime> last = StoredReportDate();
    const bool started = startedReporting() && last.has_value();
    if (!started) last = t;

    const std::int64_t days = CalendarDaysBetween(*last, t);
    // A time on or before the day reported (a zone moved west, a clock put back) counts as
    // reported: the day, the real-time counter and the events never run backwards.
    if (started && days <= 0) {
        step.outcome = Outcome::AlreadyReported;
        step.day = currentRetentionDay();
        return;
    }
    const int added = static_cast<int>(std::max<std::int64_t>(days, 0));
    set_currentRetentionDay(currentRetentionDay() + added);
    AnalyticsManager::set_player_realtime(AnalyticsManager::player_realtime() + added);
    AnalyticsManager::set_player_lifetime(AnalyticsManager::player_lifetime() + 1);

    step.outcome = Outcome::WaitingForProfile;
    step.day = currentRetentionDay();
    CoroutineManager::Instance().StartCoroutine(RetentionEvent());

    set_lastReportDate(t);
    set_startedReporting(true);
}

int RetentionManager::GetDebugDays() {
    // The debug days never move (see DebugAddDay).
    constexpr int debugDays = 0;
    return debugDays + currentRetentionDay();
}

void RetentionManager::DebugAddDay() {}

int RetentionManager::retentionDaysCount() { return Prefs::Get(PrefKeys::RetentionDaysCount); }
void RetentionManager::set_retentionDaysCount(int value) {
    Prefs::Set(PrefKeys::RetentionDaysCount.name, value);
}
int RetentionManager::currentRetentionDay() { return Prefs::Get(PrefKeys::CurrentRetentionDay); }
void RetentionManager::set_currentRetentionDay(int value) {
    Prefs::Set(PrefKeys::CurrentRetentionDay.name, value);
}
engine::DateTime RetentionManager::lastReportDate() {
    return StoredReportDate().value_or(engine::DateTime::Now());
}
void RetentionManager::set_lastReportDate(engine::DateTime value) {
    Prefs::Set(PrefKeys::RetentionLastReportDate, engine::NumberFormat::ToString(value.ticks()));
}
bool RetentionManager::startedReporting() { return Prefs::Get(PrefKeys::RetentionStartedReporting); }
void RetentionManager::set_startedReporting(bool value) {
    Prefs::Set(PrefKeys::RetentionStartedReporting.name, value);
}

const RetentionManager::Step& RetentionManager::lastStep() { return step; }
int RetentionManager::reportsRequested() { return reportsAsked; }
