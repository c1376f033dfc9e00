/*
 * Builds countdown texts from a time span's whole units. Both formatters get their unit texts
 * through Unit, which asks one installed lookup or returns the id itself when none is set. A
 * static reset drops the lookup, so it has to be installed again afterwards.
 */
#include "game/core/util/EditorFix.h"

#include <cstdint>

#include "engine/core/StaticReset.h"
#include "game/core/util/TextIds.h"

namespace {

EditorFix::TextSource& Source() {
    static EditorFix::TextSource source;
    return source;
}

const bool registered = engine::RegisterStaticReset([] { Source() = {}; });

}  // namespace

void EditorFix::SetTextSource(TextSource source) {
    (void)registered;
    Source() = std::move(source);
}

std::string EditorFix::Unit(std::string_view id) {
    return Source() ? Source()(std::string(id)) : std::string(id);
}

std::string EditorFix::ToTimeString(const engine::TimeSpan& span) {
    // Whole hours: the total truncated towards zero.
    const std::int64_t wholeHours = span.ticks() / engine::TimeSpan::TicksPerHour;
    std::string text;
    // Hours are the total, not the hour of the day: 26 h 5 min shows 26 hours. The trailing space
    // stays when the minutes are 0.
    if (wholeHours >= 1) text += std::to_string(wholeHours) + Unit(TextId("time_hours")) + " ";
    if (span.minutes() > 0) text += std::to_string(span.minutes()) + Unit(TextId("time_minutes"));
    if (!text.empty()) return text;
    // Seconds show only when both larger units are absent: 1 h 0 min 30 s gives the hours alone.
    return std::to_string(span.seconds()) + Unit(TextId("time_seconds"));
}

std::string EditorFix::ToDaysTimeString(const engine::TimeSpan& span) {
    // 53 h 20 min gives 2 days and 5 hours; the minutes are dropped.
    if (span.ticks() >= engine::TimeSpan::TicksPerDay) {
        const std::int64_t wholeDays = span.ticks() / engine::TimeSpan::TicksPerDay;
        return std::to_string(wholeDays) + Unit(TextId("time_days")) + " " + std::to_string(span.hours()) +
               Unit(TextId("time_hours"));
    }
    const std::int64_t wholeHours = span.ticks() / engine::TimeSpan::TicksPerHour;
    return std::to_string(wholeHours) + Unit(TextId("time_hours")) + std::to_string(span.minutes()) +
           Unit(TextId("time_minutes"));
}
