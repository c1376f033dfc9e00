/*
 * Checks the two countdown texts, a short one without days and a longer one that changes to days
 * and hours from 24 hours on. The unit letters come from a replaceable text source, which the
 * fixture installs after the engine has started.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/core/util/EditorFix.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::TimeSpan;

class EditorFixTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EditorFix::SetTextSource([](const std::string& id) {
            static const std::map<std::string, std::string> units{
                {"time_days", "d"}, {"time_hours", "h"}, {"time_minutes", "m"}, {"time_seconds", "s"}};
            auto it = units.find(id);
            // An id outside the table yields a marker that would stand out in the compared texts.
            return it == units.end() ? std::string("#ARGH") : it->second;
        });
    }
};

TimeSpan Span(int days, int hours, int minutes, int seconds) {
    return TimeSpan(days, hours, minutes, seconds);
}

TEST_F(EditorFixTest, CountdownTexts) {
    struct Case {
        TimeSpan span;
        const char* shortText;
        const char* longText;
    };
    // The short text shows the largest positive units and otherwise ends at the seconds component.
    // For -1:30:00 that component is 0, giving "0s", while 30 seconds below zero give "-30s".
    const Case cases[] = {
        {Span(0, 2, 5, 30), "2h 5m", "2h5m"},
        {Span(0, 3, 0, 0), "3h ", "3h0m"},  // the blank stays
        {Span(0, 0, 59, 59), "59m", "0h59m"},
        {Span(0, 0, 0, 45), "45s", "0h0m"},
        {Span(0, 0, 0, 0), "0s", "0h0m"},
        {Span(0, 26, 10, 0), "26h 10m", "1d 2h"},  // short texts never wrap hours into days
        {Span(2, 5, 40, 0), "53h 40m", "2d 5h"},
        {Span(1, 0, 0, 0), "24h ", "1d 0h"},
        {Span(0, 23, 59, 0), "23h 59m", "23h59m"},
        {Span(0, 23, 59, 59) + TimeSpan(9'999'999), "23h 59m", "23h59m"},  // a tick below a day
        {-Span(0, 1, 30, 0), "0s", "-1h-30m"},                             // a reset that has passed
        {-Span(0, 0, 0, 30), "-30s", "0h0m"},
        {-Span(0, 2, 5, 0), "0s", "-2h-5m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditorFix::ToTimeString(c.span), c.shortText) << c.span.ticks();
        EXPECT_EQ(EditorFix::ToDaysTimeString(c.span), c.longText) << c.span.ticks();
    }
}

TEST_F(EditorFixTest, UnitsReadAsTheirIdsUntilTheLocalizationIsThere) {
    // Restarting drops the source installed in SetUp, so the id itself stands in for the unit.
    Restart();
    EXPECT_EQ(EditorFix::ToTimeString(Span(0, 0, 0, 45)), "45time_seconds");
}

}  // namespace
