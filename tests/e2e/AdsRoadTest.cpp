// The ad library's start-up steps on the real program's boot road, with its configuration
// host serving, holding, failing or off.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

std::string Folder(const testing_support::TempDir& data) { return e2e::DataOption(data.path()); }

// No host option is given, so this is the plain case the other tests vary: the age-gate
// configuration is downloaded, the gate is off and the module step runs without waiting for a
// player.
TEST(AdsRoadTest, TheBootRoadPrintsTheAdLibrarysSteps) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(Folder(data) + "--frames 1200");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: started, locale en-GB, 5 rewarded slots"));
    EXPECT_TRUE(Has(run, "ads: age-gate configuration downloaded: gate off, rating T"));
    EXPECT_TRUE(Has(run, "ads: module step: module QEL.Ads.Internal.AdMobManager"));
    // Positions in the output stand for time. A missing module step gives npos, which is not below
    // any position, so this check fails then as well.
    EXPECT_LT(run.output.find("ads: module step"), run.output.find("backend ready"))
        << "the age step comes first";
}

// The limit is seen by its effect, not measured. With `stall` the program has to give up the
// download, fall back to the built-in configuration and still load MainMenu within 1200 frames,
// about 20 seconds at 60 frames a second.
TEST(AdsRoadTest, AHeldHostHoldsTheBootFiveSecondsAtMost) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(Folder(data) + "--frames 1200 --ad-host stall");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: age-gate configuration built in: gate off"));
    EXPECT_TRUE(Has(run, "scene loaded: MainMenu"));
}

// The runs share one folder, so the copy stored by the first good run is what the later ones read.
// The rating T in the line is the one that the host served.
TEST(AdsRoadTest, AfterAGoodRunTheCachedCopyServesWhenTheHostIsOffOrFails) {
    testing_support::TempDir data;
    // This run fills the cache. It is asserted because the loop below has nothing to read back if
    // it fails.
    ASSERT_EQ(Kordavin(Folder(data) + "--frames 1200").status, 0);
    // The modes follow each other on the same folder, so a failed download must also leave the
    // stored copy intact for the next mode. `garbage` covers a host that answers, but with content
    // that cannot be used.
    for (const char* mode : {"off", "fail", "garbage"}) {
        ProgramRun run = Kordavin(Folder(data) + "--frames 1200 --ad-host " + mode);
        SCOPED_TRACE(run.output);
        EXPECT_EQ(run.status, 0) << mode;
        EXPECT_TRUE(Has(run, "ads: age-gate configuration from the cache: gate off, rating T")) << mode;
        EXPECT_TRUE(Has(run, "scene loaded: MainMenu")) << mode;
    }
}

// The run has no `--birth-date`, so nobody answers the window. The boot has to stand still there:
// no module step, no backend, and status 3 when the 600 frames are used up.
TEST(AdsRoadTest, AGateOnConfigurationShowsTheAgeWindowAndWaitsForIt) {
    testing_support::TempDir data;
    const auto file = data.path() / "gate-on.json";
    // The temporary stream closes the file at the end of the statement, before the program is
    // started.
    std::ofstream(file) << R"({"systemEnabled": true, "esrb": "M17+"})";
    ProgramRun run = Kordavin(Folder(data) + "--frames 600 --age-config '" + file.string() + "'");
    SCOPED_TRACE(run.output);
    EXPECT_TRUE(Has(run, "ads: age-gate configuration downloaded: gate on, rating M17+"));
    EXPECT_TRUE(Has(run, "age window shown"));
    EXPECT_FALSE(Has(run, "ads: module step")) << "nobody entered an age";
    EXPECT_FALSE(Has(run, "backend ready"));
    EXPECT_EQ(run.status, 3);
}

// The second run uses the first one's folder with a failing host, so it shows two things that must
// survive on disk: the downloaded configuration, now reported as Saved under the same id, and the
// session counter, which goes from 1 to 2.
TEST(AdsRoadTest, TheBootRoadPrintsTheAdConfigurationsChoiceAndTheRunsAreCounted) {
    testing_support::TempDir data;
    ProgramRun first = Kordavin(Folder(data) + "--frames 1200");
    SCOPED_TRACE(first.output);
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(Has(first, "ads: configuration Remote, id kordavin-host-1; download: downloaded"));
    EXPECT_TRUE(Has(first, "ads: group all, subconfig 1")) << "the host's rules hold from the first run";
    EXPECT_TRUE(Has(first, "ads: counters session 1, session_time 0, gameplay 0"));
    EXPECT_TRUE(Has(first, "ads: module step: module QEL.Ads.Internal.AdMobManager"));
    ProgramRun second = Kordavin(Folder(data) + "--frames 1200 --ad-host fail");
    SCOPED_TRACE(second.output);
    EXPECT_TRUE(Has(second, "ads: configuration Saved, id kordavin-host-1; download: failed"));
    // The comma closes the number, so session 20 would not match. The values after it are left
    // open.
    EXPECT_TRUE(Has(second, "ads: counters session 2,"));
}

// Here the folder is fresh, so there is no saved configuration to fall back on and the shipped one
// is used, with the id kordavin-shipped-1. Its group reports `default` where the host's rules give
// `subconfig 1` on a first run.
TEST(AdsRoadTest, AHeldHostLeavesTheShippedRulesAndTheBootGoesOn) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(Folder(data) + "--frames 1200 --ad-host stall");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: configuration Local, id kordavin-shipped-1; download: timed out"));
    EXPECT_TRUE(Has(run, "ads: group all, default")) << "the shipped rules wait for the second run";
    EXPECT_TRUE(Has(run, "scene loaded: MainMenu"));
}

// The served file names only de-DE while the run's locale is en-GB, so the line about the missing
// country group proves that the file's contents were used and not just its id.
TEST(AdsRoadTest, AnotherAdConfigurationIsServedFromAFile) {
    testing_support::TempDir data;
    const auto file = data.path() / "ads.json";
    std::ofstream(file) << R"({"id": "from-a-file", "countryGroups": [{"countries": ["de-DE"]}]})";
    ProgramRun run = Kordavin(Folder(data) + "--frames 1200 --ad-config '" + file.string() + "'");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: configuration Remote, id from-a-file; download: downloaded"));
    EXPECT_TRUE(Has(run, "ads: no country group for en-GB"));
    // The option without its value is refused, and so is a path to a file that does not exist,
    // with a message that names the option.
    EXPECT_EQ(Kordavin("--ad-config").status, 2);
    ProgramRun missing =
        Kordavin(Folder(data) + "--ad-config '" + (data.path() / "missing.json").string() + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Has(missing, "--ad-config")) << missing.output;
}

// The refusals cover an unknown mode, a repeated option, a missing value and a missing file.
TEST(AdsRoadTest, BadHostArgumentsAreRefused) {
    EXPECT_EQ(Kordavin("--ad-host sometimes").status, 2);
    // Both values are valid by themselves; it is the repetition that is refused, so neither
    // silently wins over the other.
    EXPECT_EQ(Kordavin("--ad-host off --ad-host stall").status, 2);
    EXPECT_EQ(Kordavin("--age-config").status, 2);
    testing_support::TempDir data;
    ProgramRun run =
        Kordavin(Folder(data) + "--age-config '" + (data.path() / "missing.json").string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run, "--age-config")) << run.output;
}

}  // namespace

namespace {

// Two runs are compared, one where the network has ads and one started with `--ad-fill none`. The
// second shows that a failed load is asked for again and does not stop the boot.
TEST(AdsRoadTest, TheNetworksRequestsAndLoadsArePrintedAndWithoutFillTheRetries) {
    testing_support::TempDir data;
    ProgramRun filled = Kordavin(Folder(data) + "--frames 1200");
    SCOPED_TRACE(filled.output);
    EXPECT_EQ(filled.status, 0);
    EXPECT_TRUE(Has(filled, "ads: request rewarded kordavin-standin-rewarded-01"));
    EXPECT_TRUE(Has(filled, "ads: rewarded kordavin-standin-rewarded-01 loaded"));

    // The second run gets its own folder, so nothing stored by the filled run can influence it.
    testing_support::TempDir empty;
    // The extra frames leave room for the retry: at 60 frames a second 1500 frames are 25 seconds,
    // which must hold the boot, the first failure and the 10 second wait.
    ProgramRun unfilled = Kordavin(Folder(empty) + "--frames 1500 --ad-fill none");
    SCOPED_TRACE(unfilled.output);
    EXPECT_EQ(unfilled.status, 0);
    EXPECT_TRUE(
        Has(unfilled, "ads: rewarded kordavin-standin-rewarded-01 failed to load, re-request in 10 s"));
    EXPECT_TRUE(Has(unfilled, "ads: interstitial failed to load, re-request in 10 s"));
    // The line break in the pattern ends the match at the unit's name, so longer lines are not
    // counted. Exactly two means the first request and one retry; a third would mean that the wait
    // was cut short.
    EXPECT_EQ(e2e::Count(unfilled, "ads: request rewarded kordavin-standin-rewarded-01\n"), 2u)
        << "asked for again ten seconds after its failure";
    EXPECT_TRUE(Has(unfilled, "finished after 1500 frames")) << "the run goes on to show the retries";
    EXPECT_EQ(Kordavin("--ad-fill some").status, 2);
}

}  // namespace
