/*
 * Turns float seconds into a formatted time-span text: the seconds become ticks on whole
 * milliseconds, and the engine's span does the formatting.
 */
#include "game/core/util/TimeSpanText.h"

#include <cmath>
#include <limits>

#include "engine/format/DateTime.h"

std::int64_t TimeSpanText::TicksFromSeconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    // Half a millisecond away from zero, then the truncating cast, rounds to nearest: 0.29999998 s
    // gives 300.49998, cast to 300.
    const double millis = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    constexpr double kLimit =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() / engine::TimeSpan::TicksPerMillisecond);
    // Beyond this range the product below would overflow, so the result is 0, as for NaN and
    // infinity.
    if (millis >= kLimit || millis <= -kLimit) return 0;
    return static_cast<std::int64_t>(millis) * engine::TimeSpan::TicksPerMillisecond;
}

std::string TimeSpanText::FromSecondsFormatted(double seconds, std::string_view format) {
    return engine::TimeSpan(TicksFromSeconds(seconds)).ToString(format);
}
