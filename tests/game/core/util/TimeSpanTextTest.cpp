#include <gtest/gtest.h>

#include "game/core/util/TimeSpanText.h"

namespace {

TEST(TimeSpanTextTest, CountdownTextsFromFloatSeconds) {
    struct Case {
        double seconds;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {0.29999998f, "ss\\.ff", "00.30"},  // rounded to the millisecond first
        {5.25f, "ss\\.ff", "05.25"},
        {65.5f, "ss\\.ff", "05.50"},  // the seconds component, not the total
        {65.5f, "mm\\:ss\\.ff", "01:05.50"},
        {3.1234f, "s\\.fff", "3.123"},
        {-7.1f, "ss\\.ff", "07.10"},  // no sign
        {0.0, "ss\\.ff", "00.00"},
        {1e300, "ss\\.ff", "00.00"},  // nonsense never overflows
        {4.0, "ss%", ""},             // not a format
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeSpanText::FromSecondsFormatted(c.seconds, c.format), c.expected)
            << c.seconds << " " << c.format;
    EXPECT_EQ(TimeSpanText::TicksFromSeconds(-0.0015), -20'000);
}

}  // namespace
