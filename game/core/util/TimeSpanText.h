#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Countdown texts built from a float number of seconds, as the countdown labels show them
// ("ss\.ff"). The seconds are rounded to the nearest millisecond before they become a span,
// so 0.29999998f shows as "00.30", not "00.29".
class TimeSpanText {
public:
    static std::int64_t TicksFromSeconds(double seconds);
    // The span in a custom time-span format (see engine::TimeSpan::TryFormat); empty for a
    // format that is not one.
    static std::string FromSecondsFormatted(double seconds, std::string_view format);
};
