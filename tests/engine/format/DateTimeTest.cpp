/*
 * Checks dates and time spans: calendar arithmetic, the clock behind Now and UtcNow, and
 * formatting and parsing. Tests that depend on the current time or the local zone first set the
 * engine's test clock, then read it back through DateTime. Invalid dates and texts are expected to
 * give no value, while arithmetic that leaves the supported range stops at its nearest end.
 */
#include "engine/format/DateTime.h"

#include "tests/support/EngineTest.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;

class DateTimeTest : public testing_support::EngineTest {
protected:
    // The cast is to a reference, so it throws std::bad_cast if the engine runs on another kind of
    // clock.
    engine::TestUtcClock& utc() { return dynamic_cast<engine::TestUtcClock&>(engine().utcClock()); }
    // Shorthand for dates known to be valid: the result of FromParts is dereferenced unchecked, so
    // tests of impossible dates must call FromParts themselves.
    static DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0,
                       DateTimeKind kind = DateTimeKind::Unspecified) {
        return *DateTime::FromParts(y, mo, d, h, mi, s, ms, kind);
    }
};

TEST_F(DateTimeTest, TicksAndCalendarComponents) {
    EXPECT_EQ(DateTime().ticks(), 0);
    EXPECT_EQ(At(1970, 1, 1).ticks(), DateTime::UnixEpochTicks);
    // A millisecond holds 10,000 ticks, so 9,999 more after the last millisecond of year 9999 land
    // exactly on the last tick.
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).ticks(), DateTime::MaxTicks);
    struct Case {
        int y, mo, d;
        DayOfWeek weekday;
        int dayOfYear;
    };
    // The rows sit on leap-year edges. 29 February 2000 is day 31 + 29 = 60; 1 March 1900 is also
    // day 60 (31 + 28 + 1), because 1900 is not a leap year. 2024 is one, so it ends on day 366.
    for (auto c : {Case{1, 1, 1, DayOfWeek::Monday, 1}, Case{2000, 2, 29, DayOfWeek::Tuesday, 60},
                   Case{2024, 12, 31, DayOfWeek::Tuesday, 366}, Case{2026, 1, 1, DayOfWeek::Thursday, 1},
                   Case{1900, 3, 1, DayOfWeek::Thursday, 60}}) {
        DateTime t = At(c.y, c.mo, c.d, 13, 14, 15, 16);
        EXPECT_EQ(t.year(), c.y);
        EXPECT_EQ(t.month(), c.mo);
        EXPECT_EQ(t.day(), c.d);
        EXPECT_EQ(t.hour(), 13);
        EXPECT_EQ(t.minute(), 14);
        EXPECT_EQ(t.second(), 15);
        EXPECT_EQ(t.millisecond(), 16);
        EXPECT_EQ(t.dayOfWeek(), c.weekday);
        EXPECT_EQ(t.dayOfYear(), c.dayOfYear);
        // date() drops the time of day, so 13:14:15.016 must leave midnight of the same day.
        EXPECT_EQ(t.date(), At(c.y, c.mo, c.d));
    }
    // 2023 has no 29 February, there is no month 13, and years start at 1.
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    // When the target month is too short, the day is cut back to its last one: 31 January plus a
    // month is 29 February in 2024, not 2 March.
    EXPECT_EQ(At(2024, 1, 31).AddMonths(1), At(2024, 2, 29));
    EXPECT_EQ(At(2024, 2, 29).AddYears(1), At(2025, 2, 28));
    // Going past either end stays at that end instead of wrapping or failing.
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime().AddSeconds(-1), DateTime());
}

TEST_F(DateTimeTest, NowComesFromTheEngineClockAndLocalAddsItsOffset) {
    utc().SetUtcNowTicks(At(2026, 3, 1, 12, 0, 0).ticks());
    utc().SetLocalOffsetMinutes(120);
    EXPECT_EQ(DateTime::UtcNow(), At(2026, 3, 1, 12));
    EXPECT_EQ(DateTime::UtcNow().kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), At(2026, 3, 1, 14));
    EXPECT_EQ(DateTime::Now().kind(), DateTimeKind::Local);
    // Converting back takes the two hours off again: 14:00 local is 12:00 UTC.
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
    Step(60);  // the test calendar follows the test clock: one second
    EXPECT_EQ(DateTime::UtcNow(), At(2026, 3, 1, 12, 0, 1));

    // A negative offset with a half hour: 00:00:01 minus 5 h 30 min is 18:30:01 on the day before,
    // so the date changes as well.
    utc().SetLocalOffsetMinutes(-330);
    // A time-service reply of 1500 ms: 1970-01-01 00:00:01 UTC once the milliseconds are dropped.
    DateTime fromService = DateTime::FromUnixSeconds(1500 / 1000).ToLocalTime();
    EXPECT_EQ(fromService.ToUniversalTime(), At(1970, 1, 1, 0, 0, 1));
    EXPECT_EQ(fromService, At(1969, 12, 31, 18, 30, 1));
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'767'225'600'123).ToUnixMilliseconds(), 1'767'225'600'123);
    // One millisecond before the epoch must not be rounded to zero on the way there or back.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixMilliseconds(), -1);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MAX), DateTime::MaxValue());
}

TEST_F(DateTimeTest, SpansTruncateTowardZero) {
    // The parts are cut toward zero and each carries the sign: -90.5 s is -1 min, -30 s and -500
    // ms, which add up to the whole again.
    TimeSpan t = TimeSpan::FromSeconds(-90.5);
    EXPECT_EQ(t.minutes(), -1);
    EXPECT_EQ(t.seconds(), -30);
    EXPECT_EQ(t.milliseconds(), -500);
    EXPECT_DOUBLE_EQ(t.totalMinutes(), -90.5 / 60);
    // The arguments are days, hours, minutes, seconds and milliseconds. hours() gives only the 2
    // left over after full days, while totalHours() counts the day too: 24 + 2 and the fractions.
    TimeSpan d(1, 2, 3, 4, 5);
    EXPECT_EQ(d.days(), 1);
    EXPECT_EQ(d.hours(), 2);
    EXPECT_DOUBLE_EQ(d.totalHours(), 26.0 + 3.0 / 60 + 4.0 / 3600 + 0.005 / 3600);
    EXPECT_EQ(At(2026, 1, 2) - At(2026, 1, 1, 12), TimeSpan(12, 0, 0));
    // A span too large for 64-bit ticks is held at the largest one, since converting such a double
    // to an integer would be undefined.
    EXPECT_EQ(TimeSpan::FromHours(1e300), TimeSpan(INT64_MAX));
}

TEST_F(DateTimeTest, FormatsAndExactParses) {
    // Hour 15 tells HH (15) from h (3), and 250 ms tells fff, which keeps the final zero, from
    // FFF, which drops it.
    DateTime t = At(1998, 5, 24, 15, 7, 9, 250);
    struct Case {
        const char* format;
        const char* expected;
    };
    for (auto c : {Case{"dd.MM.yyyy", "24.05.1998"}, Case{"yyyy/MM/dd", "1998/05/24"}, Case{"HH:mm:ss", "15:07:09"},
                   Case{"h:mm tt", "3:07 PM"}, Case{"", "5/24/1998 3:07:09 PM"}, Case{"s", "1998-05-24T15:07:09"},
                   Case{"o", "1998-05-24T15:07:09.2500000"}, Case{"ddd, MMM d yy", "Sun, May 24 98"},
                   Case{"dddd d MMMM", "Sunday 24 May"}, Case{"yyyy'-'MM", "1998-05"}, Case{"fff FFF", "250 25"}}) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(t.ToString(c.format), c.expected);
    }
    // The round-trip format ends in Z only for a UTC value; the unspecified one in the table above
    // has no suffix.
    EXPECT_EQ(At(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).ToString("o"), "2026-01-01T00:00:00.0000000Z");

    EXPECT_EQ(DateTime::ParseExact("24.05.1998", "dd.MM.yyyy"), At(1998, 5, 24));
    EXPECT_EQ(DateTime::ParseExact("1998/05/24 15:07:09", "yyyy/MM/dd HH:mm:ss"), At(1998, 5, 24, 15, 7, 9));
    // 12 AM is hour 0, and a text with no date part falls on 1 January of year 1.
    EXPECT_EQ(DateTime::ParseExact("12:30 AM", "h:mm tt"), At(1, 1, 1, 0, 30));
    EXPECT_EQ(DateTime::ParseExact(t.ToString("o"), "o"), t);
    // Each text breaks the format in one way: a one-digit day, a day the month lacks, a two-digit
    // year, a trailing blank, letters for digits, or nothing at all.
    for (auto bad : {"24.5.1998", "31.02.2020", "24.05.98", "24.05.1998 ", "xx.05.1998", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTime::ParseExact(bad, "dd.MM.yyyy"));
    }
    // A year field reads at most nine digits: longer ones are refused, never overflowed.
    struct YearCase {
        const char* text;
        const char* format;
        std::optional<DateTime> expected;
    };
    // The width of the field decides, not its value: "0000001998" would be a valid 1998 but has
    // ten digits. 2147483648 is one more than a 32-bit int can hold.
    for (const auto& c : {YearCase{"000001998", "yyyyyyyyy", At(1998, 1, 1)},
                          YearCase{"0000001998", "yyyyyyyyyy", std::nullopt},
                          YearCase{"9999999999", "yyyyyyyyyy", std::nullopt},
                          YearCase{"99999999999999999999", "yyyyyyyyyyyyyyyyyyyy", std::nullopt},
                          YearCase{"02147483648-05", "yyyyyyyyyyy-MM", std::nullopt}}) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(DateTime::ParseExact(c.text, c.format), c.expected);
    }
    // 1998 + INT32_MAX does not fit in 32 bits, so the sum must not be formed in an int before it
    // is limited.
    EXPECT_EQ(At(1998, 5, 24).AddYears(INT32_MAX), DateTime::MaxValue());
    EXPECT_EQ(At(1998, 5, 24).AddYears(INT32_MIN), DateTime::MinValue());

    TimeSpan brake = TimeSpan::FromSeconds(75.5);
    EXPECT_EQ(brake.ToString("mm\\:ss\\.ff"), "01:15.50");
    EXPECT_EQ(brake.ToString(), "00:01:15.5000000");
    // The span is negated through its ticks. The text has one sign in front of the whole and a dot
    // between days and hours.
    EXPECT_EQ(TimeSpan(-TimeSpan(1, 2, 3, 4).ticks()).ToString(), "-1.02:03:04");
    EXPECT_EQ(TimeSpan(3, 4, 5).ToString("hh'h 'mm'm'"), "03h 04m");
    EXPECT_FALSE(brake.TryFormat("mm:ss"));  // ':' must be escaped in span formats
}

TEST_F(DateTimeTest, GeneralParseOfTheUsualShapes) {
    // The offset matters only to the rows with a zone; texts without one are taken as they stand.
    utc().SetLocalOffsetMinutes(60);
    struct Case {
        const char* text;
        DateTime expected;
    };
    // With slashes and the year last, the month comes first: 5/1/2026 is 1 May. For the last row,
    // 10:00:00.5 at +02:00 is 08:00:00.5 UTC, which is 09:00:00.5 at the local offset of one hour.
    for (auto c : {Case{"2026-05-01", At(2026, 5, 1)}, Case{"2026-05-01T10:00:00", At(2026, 5, 1, 10)},
                   Case{"2026-05-01 10:00", At(2026, 5, 1, 10)}, Case{"5/1/2026", At(2026, 5, 1)},
                   Case{"5/1/2026 3:04:05 PM", At(2026, 5, 1, 15, 4, 5)}, Case{"05/01/2026 15:04", At(2026, 5, 1, 15, 4)},
                   Case{"2026/05/01", At(2026, 5, 1)}, Case{"May 1, 2026", At(2026, 5, 1)},
                   Case{"  2026-05-01  ", At(2026, 5, 1)},
                   // With a zone: converted to local time.
                   Case{"2026-05-01T10:00:00Z", At(2026, 5, 1, 11)},
                   Case{"2026-05-01T10:00:00.5+02:00", At(2026, 5, 1, 9, 0, 0, 500)}}) {
        SCOPED_TRACE(c.text);
        auto parsed = DateTime::Parse(c.text);
        // Must stop the test here on failure, as the next line dereferences the result.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, c.expected);
    }
    EXPECT_EQ(DateTime::Parse("2026-05-01T10:00:00Z")->kind(), DateTimeKind::Local);
    // 13/13/2026 fails because 13 cannot be a month, and the last text because its zone offset is
    // out of range although its date and time are fine.
    for (auto bad : {"", "yesterday", "2026-13-01", "2026-05-01T25:00", "13/13/2026", "2026-05-01T10:00:00+99:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTime::Parse(bad));
    }
}

}  // namespace
