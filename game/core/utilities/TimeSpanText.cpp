/*
 * Formats a tick count (10,000,000 to the second) by walking a custom format once from left to
 * right. Format splits the ticks into days, hours, minutes, seconds and a seven-digit fraction,
 * then reads a run of one letter as a single specifier whose length sets the width. Input in
 * seconds is first rounded to whole milliseconds and then takes the same path.
 */
#include "game/core/utilities/TimeSpanText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

void AppendPadded(std::string& out, std::int64_t value, int width) {
    // Room for the 20 characters of the longest 64-bit value, so the conversion cannot fail for
    // lack of space.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    const int digits = static_cast<int>(end - buffer);
    // The width is a minimum: 7 at width 2 gives 07, while 123 stays 123.
    for (int i = digits; i < width; ++i) out.push_back('0');
    out.append(buffer, end);
}

// Requires i to lie inside the format. The result is at least 1, which keeps the caller's loop
// moving.
int RunLength(std::string_view format, std::size_t i) {
    std::size_t j = i;
    while (j < format.size() && format[j] == format[i]) ++j;
    return static_cast<int>(j - i);
}

}  // namespace

std::int64_t TimeSpanText::TicksFromSeconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    // The half follows the sign because the cast truncates towards zero: -0.0016 s gives -2.1,
    // cast to -2.
    const double millis = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 10'000);
    // The limit is the largest millisecond count whose ticks fit in 64 bits; at or beyond it the
    // result is 0 rather than an overflow.
    if (millis >= kLimit || millis <= -kLimit) return 0;
    return static_cast<std::int64_t>(millis) * 10'000;
}

std::string TimeSpanText::FromSecondsFormatted(double seconds, std::string_view format) {
    return Format(TicksFromSeconds(seconds), format);
}

// The magnitude is taken in unsigned arithmetic because negating the smallest 64-bit value as a
// signed number would overflow.
std::string TimeSpanText::Format(std::int64_t ticks, std::string_view format) {
    // The components are those of the span's magnitude; the sign is not written.
    const std::uint64_t magnitude = ticks < 0 ? 0ull - static_cast<std::uint64_t>(ticks)
                                              : static_cast<std::uint64_t>(ticks);
    // Worked through for 90,061.5 s: 1 day, 1 hour, 1 minute, 1 second and a fraction of
    // 5,000,000. Hours wrap at 24, so a format without d does not show the day.
    const std::uint64_t totalSeconds = magnitude / kTicksPerSecond;
    const auto fraction = static_cast<std::int64_t>(magnitude % kTicksPerSecond);
    const auto days = static_cast<std::int64_t>(totalSeconds / 86'400);
    const auto hours = static_cast<std::int64_t>(totalSeconds / 3'600 % 24);
    const auto minutes = static_cast<std::int64_t>(totalSeconds / 60 % 60);
    const auto secs = static_cast<std::int64_t>(totalSeconds % 60);

    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        // The escaped character is copied even if it is a specifier letter. A lone backslash at
        // the end writes nothing, and the step of 2 ends the loop.
        if (c == '\\') {
            if (i + 1 < format.size()) out.push_back(format[i + 1]);
            i += 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            std::size_t close = format.find(c, i + 1);
            // An unclosed quote makes the rest of the format literal; i then passes the end and
            // the loop stops.
            if (close == std::string_view::npos) close = format.size();
            out.append(format.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const int run = RunLength(format, i);
        switch (c) {
            case 'd':
                // No larger unit takes over from days, so they can outgrow the width: 123 days
                // under dd gives 123.
                AppendPadded(out, days, run > 8 ? 8 : run);
                break;
            case 'h':
                // Runs longer than two letters pad like two, here and for minutes and seconds.
                AppendPadded(out, hours, run >= 2 ? 2 : 1);
                break;
            case 'm':
                AppendPadded(out, minutes, run >= 2 ? 2 : 1);
                break;
            case 's':
                AppendPadded(out, secs, run >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                const int width = run > 7 ? 7 : run;
                std::int64_t digits = fraction;
                // Drops the digits not asked for, without rounding: 2,999,999 under ff is divided
                // five times and gives 29.
                for (int k = width; k < 7; ++k) digits /= 10;
                std::string text;
                AppendPadded(text, digits, width);
                // Trimming follows the padding, so leading zeros survive: under FF, 0.05 s gives
                // 05, 0.5 s gives 5 and a zero fraction gives nothing.
                if (c == 'F') {
                    while (!text.empty() && text.back() == '0') text.pop_back();
                }
                out += text;
                break;
            }
            default:
                out.append(static_cast<std::size_t>(run), c);
                break;
        }
        i += static_cast<std::size_t>(run);
    }
    return out;
}
