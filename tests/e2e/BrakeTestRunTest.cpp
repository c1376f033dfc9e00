// The runner's brake test: `kordavin --brake-test` rides the ride test course to its top
// speed, brakes to a stop and prints the brake measurement.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

// `arguments` chooses the map and parts, and `heading` is the line that must name both again.
struct BrakeCase {
    const char* name;
    const char* arguments;
    const char* heading;
};
void PrintTo(const BrakeCase& c, std::ostream* os) { *os << c.name; }

class BrakeTestRun : public ::testing::TestWithParam<BrakeCase> {};

// The measurement's lines are checked by their labels, with values only where a completed stop
// fixes them, such as a finish speed that begins with 0.
TEST_P(BrakeTestRun, RidesToTopSpeedBrakesToAStopAndPrintsTheMeasurement) {
    const BrakeCase& c = GetParam();
    testing_support::TempDir data;
    ProgramRun run = Kordavin(std::string(c.arguments) + " --data '" + data.path().string() + "'");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "scene loaded: RideTest"));
    EXPECT_TRUE(Has(run, c.heading));
    // "00:0" is cut off on purpose: it fixes the first three digits of the time and leaves the
    // rest free.
    for (const char* line : {"brake power: ", "brake start speed: ", "brake finish speed: 0", "brake time: 00:0",
                             "brake distance: "})
        EXPECT_TRUE(Has(run, line)) << line;
}

// The first case gives no map number and so pins Map_0 as the default; the second asks for map 1
// and gets Map_1.
INSTANTIATE_TEST_SUITE_P(
    Parts, BrakeTestRun,
    testing::Values(BrakeCase{"Stock", "--brake-test --parts stock", "brake test on Map_0 with the stock parts"},
                    BrakeCase{"BestOnMapOne", "--brake-test 1 --parts best",
                              "brake test on Map_1 with the best parts"}),
    testing_support::CaseName());

// The value has the right form but names no map, so it must be refused with status 2 and not
// replaced by the default.
TEST(BrakeTestArguments, AnUnknownMapIsRefused) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin("--brake-test 9 --data '" + data.path().string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run, "--brake-test: no map '9'")) << run.output;
}

}  // namespace
