/*
 * Pins the texts that MatchSummaryTexts builds for a duel's time and for its gap to the best time.
 * Each table row becomes one named test, and the PrintTo overloads make a failure print the case
 * name instead of raw bytes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "game/duel/MatchSummaryTexts.h"
#include "tests/support/CaseNames.h"

namespace {

struct TimeCase {
    const char* name;
    double seconds;
    const char* text;
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class TimeTexts : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeTexts, AreMinutesSecondsAndTruncatedHundredths) {
    EXPECT_EQ(MatchSummaryTexts::TimeText(GetParam().seconds), GetParam().text);
}

// 3601.5 s is one hour and 1.5 s; the text has no hour field, so it reads 00:01.50. 1.2349 becomes
// 1.235 and then .23, while 59.999 stays at .99 instead of carrying into the next minute.
INSTANTIATE_TEST_SUITE_P(
    Summary, TimeTexts,
    testing::Values(TimeCase{"zero", 0.0, "00:00.00"},
                    TimeCase{"rounded to the millisecond", 1.2349, "00:01.23"},
                    TimeCase{"hundredths truncated", 59.999, "00:59.99"},
                    TimeCase{"a minute and more", 61.234, "01:01.23"},
                    TimeCase{"a float time", static_cast<double>(61.234f), "01:01.23"},
                    TimeCase{"whole hours dropped", 3601.5, "00:01.50"},
                    TimeCase{"not a number", std::numeric_limits<double>::quiet_NaN(), "00:00.00"},
                    TimeCase{"infinite", std::numeric_limits<double>::infinity(), "00:00.00"},
                    TimeCase{"below zero", -3.0, "00:00.00"}),
    testing_support::CaseName{});

struct DifferenceCase {
    const char* name;
    double time;
    double best;
    const char* text;
    engine::Color color;
};
void PrintTo(const DifferenceCase& c, std::ostream* os) { *os << c.name; }

class DifferenceTexts : public testing::TestWithParam<DifferenceCase> {};

TEST_P(DifferenceTexts, SignTheGapAndColourIt) {
    const auto& c = GetParam();
    const auto d = MatchSummaryTexts::DifferenceText(c.time, c.best);
    EXPECT_EQ(d.text, c.text);
    // An empty text has nothing to colour, so the white in the equal case is never compared.
    if (*c.text) {
        EXPECT_TRUE(d.color == c.color);
    }
}

// 61.234 - 65.0 is -3.766: the sign goes in front and the size is cut to 03.76.
INSTANTIATE_TEST_SUITE_P(
    Summary, DifferenceTexts,
    testing::Values(DifferenceCase{"slower in red", 61.234, 60.0, "+00:01.23", engine::Color::red()},
                    DifferenceCase{"faster in green", 61.234, 65.0, "-00:03.76", engine::Color::green()},
                    DifferenceCase{"equal is empty", 61.234, 61.234, "", engine::Color::white()}),
    testing_support::CaseName{});

}  // namespace
