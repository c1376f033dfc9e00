// The real `kordavin` started on several days over one data folder: the retention day counts
// the calendar days of the run's `--utc` start, and each day sends its event once.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Count;
using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

// Runs given the same folder share what earlier runs stored in it. `--seed` is joined on directly,
// so the text from `DataOption` has to end in a space.
ProgramRun RunAt(const testing_support::TempDir& data, const std::string& utc) {
    return Kordavin(e2e::DataOption(data.path()) + "--seed 7 --utc " + utc);
}

// The start date counts as day 1, so March 5 after March 1 is 5 - 1 + 1 = day 5, and the skipped
// days 3 and 4 are not sent late. The entries must run in this order over one folder: the last one
// relies on the run before it having reported day 5.
TEST(RetentionRunTest, RunsOnLaterDaysSendTheirDayAndASecondRunThatDayNothing) {
    testing_support::TempDir data;
    struct Day {
        const char* utc;
        const char* says;
        // Null marks a run that must send nothing: the check of each sink is skipped and the total
        // has to be 0.
        const char* event;
    };
    const Day days[] = {
        {"2026-03-01T09:30", "retention: day 1, D1_retention sent", "D1_retention"},
        {"2026-03-02T09:30", "retention: day 2, D2_retention sent", "D2_retention"},
        {"2026-03-05T09:30", "retention: day 5, D5_retention sent", "D5_retention"},
        {"2026-03-05T21:00", "retention: day 5 already reported, nothing sent", nullptr},
    };
    for (const Day& day : days) {
        ProgramRun run = RunAt(data, day.utc);
        SCOPED_TRACE(std::string(day.utc) + "\n" + run.output);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Has(run, day.says));
        EXPECT_EQ(Count(run, "retention: "), 1u) << "one step a run";
        if (day.event) {
            for (const char* sink : {"backend", "engine", "social"})
                EXPECT_EQ(Count(run, std::string("analytics [") + sink + "] " + day.event + ","), 1u) << sink;
        }
        // The comma picks out the analytics lines, since the summary reads `D1_retention sent`.
        // One line in each of three sinks makes 3, and an extra event for another day would raise
        // the total even where the loop above passes.
        EXPECT_EQ(Count(run, "_retention,"), day.event ? 3u : 0u);
    }
}

class RetentionRunArgumentsTest : public testing::TestWithParam<e2e::ArgumentsCase> {};

TEST_P(RetentionRunArgumentsTest, ABadUtcStartIsRefused) {
    ProgramRun run = Kordavin(GetParam().arguments);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_TRUE(Has(run, GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(
    Utc, RetentionRunArgumentsTest,
    testing::Values(
        e2e::ArgumentsCase{"no minute", "--utc 2026-03-01", 2, "--utc needs a UTC minute YYYY-MM-DDTHH:MM"},
        e2e::ArgumentsCase{"no date", "--utc tomorrow", 2, "--utc needs a UTC minute YYYY-MM-DDTHH:MM"},
        e2e::ArgumentsCase{"before 1970", "--utc 1969-12-31T23:59", 2, "--utc needs a UTC minute"},
        e2e::ArgumentsCase{"given twice", "--utc 2026-03-01T10:00 --utc 2026-03-02T10:00", 2,
                           "--utc is given twice"},
        e2e::ArgumentsCase{"missing", "--utc", 2, "--utc needs a UTC minute"}),
    testing_support::CaseName{});

}  // namespace
