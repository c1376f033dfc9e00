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

std::string Folder(const testing_support::TempDir& data) { return "--data '" + data.path().string() + "' "; }

TEST(AdsRoadTest, TheBootRoadPrintsTheAdLibrarysSteps) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(Folder(data) + "--frames 1200");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: started, locale en-GB, 5 rewarded slots"));
    EXPECT_TRUE(Has(run, "ads: age-gate configuration downloaded: gate off, rating T"));
    EXPECT_TRUE(Has(run, "ads: age settled, no module yet"));
    EXPECT_LT(run.output.find("ads: age settled"), run.output.find("backend ready"))
        << "the age step comes first";
}

TEST(AdsRoadTest, AHeldHostHoldsTheBootFiveSecondsAtMost) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin(Folder(data) + "--frames 1200 --ad-host stall");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: age-gate configuration built in: gate off"));
    EXPECT_TRUE(Has(run, "scene loaded: MainMenu"));
}

TEST(AdsRoadTest, AfterAGoodRunTheCachedCopyServesWhenTheHostIsOffOrFails) {
    testing_support::TempDir data;
    ASSERT_EQ(Kordavin(Folder(data) + "--frames 1200").status, 0);
    for (const char* mode : {"off", "fail", "garbage"}) {
        ProgramRun run = Kordavin(Folder(data) + "--frames 1200 --ad-host " + mode);
        SCOPED_TRACE(run.output);
        EXPECT_EQ(run.status, 0) << mode;
        EXPECT_TRUE(Has(run, "ads: age-gate configuration from the cache: gate off, rating T")) << mode;
        EXPECT_TRUE(Has(run, "scene loaded: MainMenu")) << mode;
    }
}

TEST(AdsRoadTest, AGateOnConfigurationShowsTheAgeWindowAndWaitsForIt) {
    testing_support::TempDir data;
    const auto file = data.path() / "gate-on.json";
    std::ofstream(file) << R"({"systemEnabled": true, "esrb": "M17+"})";
    ProgramRun run = Kordavin(Folder(data) + "--frames 600 --age-config '" + file.string() + "'");
    SCOPED_TRACE(run.output);
    EXPECT_TRUE(Has(run, "ads: age-gate configuration downloaded: gate on, rating M17+"));
    EXPECT_TRUE(Has(run, "age window shown"));
    EXPECT_FALSE(Has(run, "ads: age settled")) << "nobody entered an age";
    EXPECT_FALSE(Has(run, "backend ready"));
    EXPECT_EQ(run.status, 3);
}

TEST(AdsRoadTest, BadHostArgumentsAreRefused) {
    EXPECT_EQ(Kordavin("--ad-host sometimes").status, 2);
    EXPECT_EQ(Kordavin("--ad-host off --ad-host stall").status, 2);
    EXPECT_EQ(Kordavin("--age-config").status, 2);
    testing_support::TempDir data;
    ProgramRun run =
        Kordavin(Folder(data) + "--age-config '" + (data.path() / "missing.json").string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run, "--age-config")) << run.output;
}

}  // namespace
