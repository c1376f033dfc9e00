#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A length of time in 100 ns ticks. Components truncate toward zero, so a negative
// span has negative components (-90 s: minutes() == -1, seconds() == -30).
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    // From a count of units; fractions are kept to the tick (truncated), out of range clamps.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan Zero() { return TimeSpan(); }

    constexpr std::int64_t ticks() const { return ticks_; }
    constexpr int days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }
    constexpr double totalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double totalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double totalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double totalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double totalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
    TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }

    // "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
    // Custom: d..dddddddd (days), h / hh, m / mm, s / ss, f..fffffff (fraction digits),
    // F..FFFFFFF (without trailing zeros), 'literal', "literal", \c; any other character is
    // refused (no value), as are "c"/"g"/"G" mixed with others. The sign is not shown.
    // "mm\:ss\.ff" of 75.5 s gives "01:15.50". "c" (or empty) is ToString().
    std::optional<std::string> TryFormat(std::string_view format) const;
    // As TryFormat, with an empty text for a bad format.
    std::string ToString(std::string_view format) const { return TryFormat(format).value_or(std::string()); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }

private:
    std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time: 100 ns ticks since 0001-01-01 00:00 (Gregorian), with a kind.
// Now() and UtcNow() read the running engine's UtcClock (injectable in tests); local
// time is UTC plus that clock's local offset. Arithmetic past 0001-01-01 or 9999-12-31
// clamps to the ends; comparisons and differences look at the ticks only.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
    // Components out of range (month 13, February 30...) give no value.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    // Milliseconds (seconds) since 1970-01-01 00:00 UTC, as a UTC date.
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
    static DateTime FromUnixSeconds(std::int64_t seconds);
    // The offset of local time from UTC now, as the engine's UtcClock reports it.
    static TimeSpan LocalOffset();

    constexpr std::int64_t ticks() const { return ticks_; }
    constexpr DateTimeKind kind() const { return kind_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    DayOfWeek dayOfWeek() const { return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    int dayOfYear() const;
    DateTime date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan timeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime AddTicks(std::int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.ticks()); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    // Same day of month where it exists, else the month's last day.
    DateTime AddMonths(int months) const;
    // Any count beyond the calendar's span clamps to its ends, so it is bounded before it
    // is turned into months.
    DateTime AddYears(int years) const { return AddMonths(std::clamp(years, -10'000, 10'000) * 12); }

    // Unspecified counts as local, as on the device.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    std::int64_t ToUnixMilliseconds() const;
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    // "M/d/yyyy h:mm:ss tt" (5/24/1998 3:07:09 PM).
    std::string ToString() const;
    // Custom formats: yyyy yy y, MMMM MMM MM M, dddd ddd dd d, HH H hh h, mm m, ss s,
    // f..fffffff, F..FFFFFFF, tt t, K, zzz zz z, ':' and '/', 'literal', "literal", \c; or the
    // standard "o" (round trip), "s" (sortable), "u", "d", "G" (the default). Month and day
    // names in English.
    std::string ToString(std::string_view format) const;

    // The text in exactly `format` (the custom specifiers above, or "o" / "s" / "u");
    // no value when it does not match. A year field reads at most nine digits, so a format
    // with ten or more 'y' matches nothing.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format);
    // The usual shapes of a date: ISO 8601 ("2026-05-01", "2026-05-01T10:00:00.5Z",
    // "...+02:00"), "5/1/2026 [10:00[:00] [AM|PM]]", "2026/05/01 [10:00:00]", month names
    // ("May 1, 2026"). A text with a zone is converted to local time, as the device would.
    static std::optional<DateTime> Parse(std::string_view text);

    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    constexpr auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.ticks()); }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
