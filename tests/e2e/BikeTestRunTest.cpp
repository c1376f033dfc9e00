// The runner's bike test: `kordavin --bike-test` rides the bike test course after sign-in
// and prints the figures the ride is tuned to.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

// The lines from the bike's statistics to the pose digest.
std::vector<std::string> BikeTestLines(const ProgramRun& run) {
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    // Set once the heading is seen and never cleared, so the heading itself is kept. Without a
    // heading the result stays empty.
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // `rfind(text, 0) == 0` can match only at position 0, which makes it a test for how the
        // line begins.
        if (line.rfind("bike test with", 0) == 0) inside = true;
        // Other reports (the menu stack, analytics) may print between the figures.
        if (inside && line.rfind("menus: ", 0) != 0 && line.rfind("analytics", 0) != 0) lines.push_back(line);
        // The loop ends after the line has been stored, so the digest belongs to the result and is
        // compared between runs too.
        if (line.rfind("pose digest", 0) == 0) break;
    }
    return lines;
}

// `name` becomes part of the test's name as it stands, so it must hold only characters GoogleTest
// accepts there. `parts` goes into the option and into the expected heading.
struct PartsCase {
    const char* name;
    const char* parts;
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

class BikeTestRun : public ::testing::TestWithParam<PartsCase> {};

// The course is ridden twice in separate processes. Each ride is checked by itself for its figures
// and bands, and then the printed lines of both are compared as text.
TEST_P(BikeTestRun, RidesTheCourseWithinEveryBandTheSameWayEachTime) {
    const auto& c = GetParam();
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 2; ++i) {
        // A new folder for each ride keeps the second from finding anything the first one saved,
        // such as its login.
        testing_support::TempDir data;
        ProgramRun run = Kordavin("--bike-test --parts " + std::string(c.parts) + " --data '" +
                                  data.path().string() + "'");
        SCOPED_TRACE(run.output);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Has(run, "signed in as Guest"));
        EXPECT_TRUE(Has(run, "scene loaded: BikeTest"));
        EXPECT_TRUE(Has(run, std::string("bike test with the ") + c.parts + " parts"));
        // Only the labels are checked here, as the values differ with the parts. Whether a value
        // is acceptable is the program's own verdict, read from the absence of OUT OF BAND below.
        for (const char* figure : {"0-25 km/h: ", "flat top speed: ", "brake stop from 40 km/h: ",
                                   "full-steer circle at ", "-4 degree coast: ", "kicker: took off at "})
            EXPECT_TRUE(Has(run, figure)) << figure;
        EXPECT_TRUE(Has(run, ": on both wheels"));
        EXPECT_FALSE(Has(run, "OUT OF BAND"));
        runs.push_back(BikeTestLines(run));
    }
    // The count is asserted first because two empty or equally cut lists would also compare equal.
    ASSERT_EQ(runs[0].size(), 8u);
    // Bit for bit: every figure and the digest of every step's pose.
    EXPECT_EQ(runs[0], runs[1]);
}

INSTANTIATE_TEST_SUITE_P(Table, BikeTestRun,
                         ::testing::Values(PartsCase{"stock", "stock"}, PartsCase{"best", "best"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines after the pose digest that start with one of `prefixes`, in order.
std::vector<std::string> RideLines(const ProgramRun& run, const std::vector<std::string>& prefixes) {
    // The result holds the matching prefix, not the whole line, so times and distances drop out: a
    // line beginning "landed soft after " is stored as just those words. A line is added once for
    // each prefix it matches, so the prefixes should not overlap.
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    bool after = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("pose digest", 0) == 0) after = true;
        if (!after) continue;
        for (const auto& p : prefixes)
            if (line.rfind(p, 0) == 0) lines.push_back(p);
    }
    return lines;
}

// The default parts are enough here, since the order of the events is what is tested and not their
// figures.
TEST(BikeTestJumps, ShowTheJumpCycleOfTheKickerAndOfTheSimulatedJumpAndWherePedallingStops) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin("--bike-test --data '" + data.path().string() + "'");
    SCOPED_TRACE(run.output);
    ASSERT_EQ(run.status, 0);
    auto jumps = RideLines(run, {"jump started at ", "landed soft after ", "landed hard after "});
    // Two jumps, the kicker's and the simulated one, each give a start and a landing. The size is
    // asserted because the loop reads up to index 3.
    ASSERT_EQ(jumps.size(), 4u);
    // The starts are expected at 0 and 2, so 1 and 3 must be landings. Soft or hard is left open.
    for (std::size_t i : {0u, 2u}) {
        EXPECT_EQ(jumps[i], "jump started at ");
        EXPECT_NE(jumps[i + 1], "jump started at ") << "each start lands before the next";
    }
    // One stop and one resume are the least a jump must show. Later pairs may follow and are not
    // checked.
    auto pedals = RideLines(run, {"pedalling stops at ", "pedalling resumes at "});
    ASSERT_GE(pedals.size(), 2u);
    EXPECT_EQ(pedals[0], "pedalling stops at ");
    EXPECT_EQ(pedals[1], "pedalling resumes at ");
}

// `says` is a part of the expected message, and `status` tells a refused command line (2) from a
// ride that ran out of frames (3).
struct ArgumentsCase {
    const char* name;
    const char* arguments;
    int status;
    const char* says;
};

void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class BikeTestArguments : public ::testing::TestWithParam<ArgumentsCase> {};

// The data folder is appended after the case's own arguments. In "parts without a value" the next
// word is therefore `--data`, which must not be taken as the kind of parts.
TEST_P(BikeTestArguments, AreCheckedBeforeAnythingRuns) {
    const auto& c = GetParam();
    testing_support::TempDir data;
    ProgramRun run = Kordavin(std::string(c.arguments) + " --data '" + data.path().string() + "'");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Has(run, c.says)) << c.says;
}

// The last case differs from the rest: its arguments are valid and the ride starts, but 900 frames
// are too few to complete the course.
INSTANTIATE_TEST_SUITE_P(
    Table, BikeTestArguments,
    ::testing::Values(
        ArgumentsCase{"a mode twice", "--bike-test --bike-test", 2, "--bike-test is given twice"},
        ArgumentsCase{"parts without their mode", "--parts best", 2, "--parts belongs to --bike-test"},
        ArgumentsCase{"parts of no kind", "--bike-test --parts fast", 2,
                      "--parts needs stock or best, not 'fast'"},
        ArgumentsCase{"parts without a value", "--bike-test --parts", 2, "--parts needs stock or best"},
        ArgumentsCase{"an unknown option", "--bike-test --wheelie", 2, "unknown argument '--wheelie'"},
        ArgumentsCase{"too few frames", "--bike-test --frames 900", 3, "did not finish within the frames"}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in test names, so "a mode twice" becomes
        // "a_mode_twice".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
