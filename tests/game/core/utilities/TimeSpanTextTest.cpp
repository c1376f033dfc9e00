/*
 * Pins the text and rounding rules for durations held as 64-bit tick counts: a custom format picks
 * single components of a duration, and floating-point seconds become whole milliseconds before
 * they are counted in ticks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/core/utilities/TimeSpanText.h"

namespace {

constexpr std::int64_t kSecond = TimeSpanText::kTicksPerSecond;

TEST(TimeSpanTextTest, CustomFormats) {
    struct Case {
        std::int64_t ticks;
        const char* format;
        const char* expected;
    };
    // Lower-case f keeps trailing zeros and upper-case F drops them, so half a second under FFF is
    // "5" and a whole second leaves only the literal point.
    const Case cases[] = {
        {kSecond * 5 + kSecond / 4, "ss\\.ff", "05.25"},
        {kSecond * 65 + kSecond / 2, "ss\\.ff", "05.50"},  // the seconds component, not the total
        {kSecond * 65 + kSecond / 2, "mm\\:ss\\.ff", "01:05.50"},
        {kSecond * 3 + 123'4567, "s\\.fff", "3.123"},  // truncated, not rounded
        {kSecond * 3 + 5'000'000, "s\\.FFF", "3.5"},
        {kSecond * 3, "s\\.FF", "3."},
        {-(kSecond * 7 + kSecond / 10), "ss\\.ff", "07.10"},  // no sign
        {kSecond * (2 * 86'400 + 3 * 3'600), "d'd 'hh'h'", "2d 03h"},
        {0, "ss\\.ff", "00.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeSpanText::Format(c.ticks, c.format), c.expected) << c.format;
}

TEST(TimeSpanTextTest, SecondsAreRoundedToTheMillisecond) {
    EXPECT_EQ(TimeSpanText::TicksFromSeconds(0.4), 4'000'000);
    EXPECT_EQ(TimeSpanText::TicksFromSeconds(0.39999998f), 4'000'000);
    // -1.5 ms becomes -2 ms, which at 10'000 ticks per millisecond is -20'000.
    EXPECT_EQ(TimeSpanText::TicksFromSeconds(-0.0015), -20'000);
    EXPECT_EQ(TimeSpanText::FromSecondsFormatted(1.0 / 3.0, "s\\.fffffff"), "0.3330000");
    EXPECT_EQ(TimeSpanText::TicksFromSeconds(1e300), 0);  // nonsense never overflows
}

}  // namespace
