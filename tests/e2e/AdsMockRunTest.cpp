// The real program as a development host with the mock ad module (`--ads mock`), whose
// player presses the mock ad, and the age window's road (`--birth-date`) with a gate-on
// age configuration.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/ads/mediation/ModuleManager.h"
#include "tests/e2e/KordavinRun.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

// Callers append the next option straight after this text, as in `Folder(data) + "--frames 2400
// "`, so what DataOption gives has to end in a separator.
std::string Folder(const testing_support::TempDir& data) { return e2e::DataOption(data.path()); }

// A gate-on age configuration in the run's folder, as --age-config takes it.
std::string GateOn(const testing_support::TempDir& data) {
    const auto file = data.path() / "gate-on.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the program is started to read it.
    std::ofstream(file) << R"({"systemEnabled": true, "esrb": "M17+"})";
    // The quotes keep the path together as one argument, and the closing space lets the caller
    // append `--birth-date` directly.
    return "--age-config '" + file.string() + "' ";
}

// A line that was not printed gives npos, the largest size_t, and so counts as coming after
// everything else. An order check built on this needs Has to confirm that both lines exist.
std::size_t At(const ProgramRun& run, const std::string& line) { return run.output.find(line); }

// The hub binds the first network's listener on a development host too, and the request
// queue asks the module for its units: the mock's road needs both in the build.
class MockRoad : public testing_support::EngineTest {
protected:
    // The base fixture is set up first, then the modules are registered here in the test process,
    // because IsModuleRegistered can only answer after that. A skip raised in SetUp also keeps the
    // test body from running, so a build without the module reports skipped tests and not failed
    // ones.
    void SetUp() override {
        EngineTest::SetUp();
        QEL::Ads::Internal::RegisterAdModules();
        if (!QEL::Ads::Internal::ModuleManager::IsModuleRegistered("QEL.Ads.Internal.AdMobManager"))
            GTEST_SKIP() << "this build has no first network's module (its listener and the request queue)";
    }
};

// One way of treating the mock ad. `pressed` ends the "mock ad on screen" line and `outcome`
// begins the reward line. The test adds the unit's name to `outcome`, so "ads: no reward for"
// becomes "ads: no reward for kordavin-standin-rewarded-01".
struct UserCase {
    const char* name;
    const char* arguments;
    const char* pressed;
    const char* outcome;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const UserCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface because MockRoad already has the GoogleTest
// base class through EngineTest; TestWithParam would bring in a second one.
class MockRoadUsers : public MockRoad, public ::testing::WithParamInterface<UserCase> {};

// One run is followed from the module step through loading and pressing to the outcome, and the
// order of the last lines is then compared by their positions in the output.
TEST_P(MockRoadUsers, TheMockRewardedAdIsPressedAndItsOutcomeComesBeforeItsDismissal) {
    const UserCase& c = GetParam();
    testing_support::TempDir data;
    // 2400 frames are twice what the plain boot tests use, as the ad has to be loaded, shown,
    // pressed and dismissed after the start-up.
    ProgramRun run = Kordavin(Folder(data) + "--frames 2400 " + c.arguments);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: module step: module QEL.Ads.MockAdSetter"));
    EXPECT_TRUE(Has(run, "ads: slot 1's rewarded video is loaded: asked for"));
    EXPECT_TRUE(Has(
        run,
        std::string("mock ad on screen: rewarded, unit kordavin-standin-rewarded-01; pressed ") + c.pressed));
    const std::string outcome = std::string(c.outcome) + " kordavin-standin-rewarded-01";
    const std::string dismissed = "ads: rewarded video dismissed: kordavin-standin-rewarded-01";
    // Both lines are asserted, not just expected, because the comparison of positions below means
    // nothing if one of them is missing.
    ASSERT_TRUE(Has(run, outcome));
    ASSERT_TRUE(Has(run, dismissed));
    EXPECT_LT(At(run, outcome), At(run, dismissed));
    // The request must not come during the loader scene. If MainMenu never loaded, its position is
    // npos and this check fails too.
    EXPECT_GT(At(run, "ads: slot 1's"), At(run, "scene loaded: MainMenu")) << "asked for in the first scene";
}

// The first case passes no `--ad-user`, so it also pins the default: a player who watches to the
// end and presses Success.
INSTANTIATE_TEST_SUITE_P(Users, MockRoadUsers,
                         ::testing::Values(UserCase{"watches", "--ads mock", "Success", "ads: reward for"},
                                           UserCase{"skips", "--ads mock --ad-user skip", "Failure",
                                                    "ads: no reward for"}),
                         testing_support::CaseName{});

// Both features run together here. `--birth-date` stands before `--ads` on the command line
// because the program refuses the other order, as the argument table below shows.
TEST_F(MockRoad, TheAgeWindowComesFirstAndTheMockAdAfterIt) {
    testing_support::TempDir data;
    ProgramRun run =
        Kordavin(Folder(data) + "--frames 2400 " + GateOn(data) + "--birth-date 07-11-2001 --ads mock");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(Has(run, "age window: 07-11-2001 confirmed; it has closed"));
    ASSERT_TRUE(Has(run, "ads: reward for kordavin-standin-rewarded-01"));
    EXPECT_LT(At(run, "age window: 07-11-2001"), At(run, "ads: module step: module QEL.Ads.MockAdSetter"));
}

// `says` is the line that tells how the window took the date, `status` the program's exit status,
// and `signsIn` whether the boot is expected to get past the window to the backend.
struct BirthCase {
    const char* name;
    const char* date;
    int status;
    const char* says;
    bool signsIn;
};
void PrintTo(const BirthCase& c, std::ostream* os) { *os << c.name; }

// This derives from the plain GoogleTest class, not from MockRoad, so the dates are still tested
// in a build where the mock ad tests are skipped.
class AgeWindowRoad : public ::testing::TestWithParam<BirthCase> {};

// The same run serves accepted and refused dates. The window must show before the verdict in both,
// and only an accepted date may let the start-up go on.
TEST_P(AgeWindowRoad, TheBirthDateIsPickedInTheListsAndConfirmed) {
    const BirthCase& c = GetParam();
    testing_support::TempDir data;
    ProgramRun run = Kordavin(Folder(data) + "--frames 1200 " + GateOn(data) + "--birth-date " + c.date);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, c.status);
    ASSERT_TRUE(Has(run, "age window shown"));
    ASSERT_TRUE(Has(run, c.says));
    EXPECT_LT(At(run, "age window shown"), At(run, c.says));
    // Comparing the two booleans checks both directions: an accepted date has to reach the
    // backend, and a refused one must not.
    EXPECT_EQ(Has(run, "backend ready"), c.signsIn);
    if (c.signsIn) {
        EXPECT_LT(At(run, c.says), At(run, "backend ready")) << "start-up waits for the window";
        EXPECT_TRUE(Has(run, "scene loaded: MainMenu"));
    }
}

// The refused dates fail at different points. 31-04-2001 can be picked in the lists but is
// rejected on confirming, since April has 30 days, while 1700 fails earlier because the year list
// has no such entry. 29-02-2004 guards the leap year rule against being too strict.
INSTANTIATE_TEST_SUITE_P(
    Dates, AgeWindowRoad,
    ::testing::Values(
        BirthCase{"a real date", "07-11-2001", 0, "age window: 07-11-2001 confirmed; it has closed", true},
        BirthCase{"a leap day", "29-02-2004", 0, "age window: 29-02-2004 confirmed; it has closed", true},
        BirthCase{"no such day", "31-04-2001", 3,
                  "age window: 31-04-2001 confirmed; it says \"Wrong date!\" and stays open", false},
        BirthCase{"the runs today", "01-01-2026", 3, "it says \"Wrong date!\"", false},
        BirthCase{"a year not listed", "07-11-1700", 3, "the age window lists no year 1700", false}),
    testing_support::CaseName{});

// No `--age-config` is given, so the gate stays off and the boot reaches MainMenu as usual. The
// run still ends with status 3, because the date it was told to enter was never used.
TEST(AgeWindowRoadWithoutGate, ABirthDateWaitsForAWindowThatNeverShows) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(Folder(data) + "--frames 900 --birth-date 07-11-2001");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Has(run, "scene loaded: MainMenu"));
    EXPECT_TRUE(Has(run, "--birth-date: the age window never showed"));
}

class AdArguments : public ::testing::TestWithParam<e2e::ArgumentsCase> {};

// Status 2 marks a refused command line, in contrast to the 3 of a run that started but did not
// get where it should. The output is attached to each check, as there is no trace here.
TEST_P(AdArguments, AreRefusedWithTheirReason) {
    const e2e::ArgumentsCase& c = GetParam();
    ProgramRun run = Kordavin(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_TRUE(Has(run, c.says)) << run.output;
}

// The date needs two-digit days and months joined by dashes, so 7-11-2001 is refused where
// 07-11-2001 is taken. The last case has two options that are valid by themselves and fails only
// for their order.
INSTANTIATE_TEST_SUITE_P(
    Table, AdArguments,
    ::testing::Values(
        e2e::ArgumentsCase{"ads without a value", "--ads", 2, "--ads takes mock"},
        e2e::ArgumentsCase{"ads of another kind", "--ads real", 2, "--ads takes mock"},
        e2e::ArgumentsCase{"birth date without zeros", "--birth-date 7-11-2001", 2, "DD-MM-YYYY"},
        e2e::ArgumentsCase{"birth date with slashes", "--birth-date 07/11/2001", 2, "DD-MM-YYYY"},
        e2e::ArgumentsCase{"birth date with letters", "--birth-date 07-ab-2001", 2, "DD-MM-YYYY"},
        e2e::ArgumentsCase{"ad user without the mock", "--ad-user skip", 2, "--ad-user needs --ads mock"},
        e2e::ArgumentsCase{"ad user of another kind", "--ads mock --ad-user maybe", 2,
                           "--ad-user takes watch or skip"},
        e2e::ArgumentsCase{"birth date after the ad", "--ads mock --birth-date 07-11-2001", 2,
                           "--birth-date comes before --ads"}),
    testing_support::CaseName{});

}  // namespace
