#include "server/JumpEventReset.h"

#include "engine/format/DateTime.h"

namespace server {

std::int64_t NextJumpEventReset(std::int64_t nowUtcTicks) {
    const engine::DateTime now(nowUtcTicks, engine::DateTimeKind::Utc);
    const int weekday = static_cast<int>(now.dayOfWeek());
    const int monday = static_cast<int>(engine::DayOfWeek::Monday);
    int days = (monday - weekday + 7) % 7;
    // On a Monday the reset of the day has passed (or is now): the next is a week on.
    if (days == 0) days = 7;
    return now.date().AddDays(days).ticks();
}

std::string JumpEventResetText(std::int64_t nowUtcTicks) {
    return engine::DateTime(NextJumpEventReset(nowUtcTicks), engine::DateTimeKind::Utc)
        .ToLocalTime()
        .ToString();
}

void RefreshJumpEventReset(PrefsData& profile) {
    profile.longestJumpResetDate = JumpEventResetText(engine::DateTime::UtcNow().ticks());
}

}  // namespace server
