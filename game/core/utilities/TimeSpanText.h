#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Custom time-span texts as the countdown labels write them ("ss\.ff", "mm\:ss").
//
// Specifiers: d..dddddddd (whole days, padded), h/hh, m/mm, s/ss (the components),
// f..fffffff (fraction of a second, truncated), F..FFFFFFF (the same without trailing
// zeros), a backslash escapes the next character, 'text' and "text" are literals. The
// sign is never written. A character that is not a specifier is copied as it is.
class TimeSpanText {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    static std::string Format(std::int64_t ticks, std::string_view format);
    // Seconds rounded to the nearest millisecond first, the way the countdowns build
    // their spans from a float.
    static std::string FromSecondsFormatted(double seconds, std::string_view format);
    static std::int64_t TicksFromSeconds(double seconds);
};
