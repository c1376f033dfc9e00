/*
 * Exercises a rater built on the standard base class, from set-up through skips, ratings and store
 * links to coming back to the game. Tests place a configuration in TestRater's static text, and
 * Rater() then fetches the single instance and runs Init, which reads that text; a change made
 * after that call does not reach the rater. Results are read from saved preferences, the profile,
 * the list of opened addresses and the scripted store review. The parameterised tests cover the
 * outcomes of the in-app review and the links that may be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/Preferences.h"
#include "game/core/data/Prefs.h"
#include "game/services/rater/AppRaterController.h"
#include "game/services/rater/ReviewTest.h"
#include "game/services/rater/StandardRaterBase.h"
#include "sdk/android/AndroidInterop.h"
#include "sdk/android/TopViewCheckerPlugin.h"
#include "sdk/review/ReviewManager.h"
#include "tests/game/services/rater/RaterTestConfig.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Rater::AppRaterController;
using QEL::Rater::RaterShowResult;
using sdk::review::ReviewManager;

// A rater as a game writes one: its configuration handed over, then the standard set-up.
class TestRater : public QEL::Rater::StandardRaterBase<TestRater> {
public:
    static inline std::string config;
    static inline int launches = 0;
    void Init() override {
        SetConfigOverride(config, "firebase_remote");
        // The values 1, 0, 0 and 0 meet the thresholds 1, 0, 0 and 0 of the default test
        // configuration, so the prompt may show without further preparation. The last callback
        // only counts how often the prompt is launched.
        RaterBaseCommon::Init([] { return 1; }, [] { return 0; }, [] { return 0; }, [] { return 0; },
                              [] { return true; }, [] { ++launches; });
    }
};

constexpr const char* kStorePage = "market://details?id=com.kordavin.test";
constexpr const char* kBuildStorePage = "market://details?id=com.kordavin.game";

class StandardRaterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both statics outlive a single test, so without this reset a configuration or launch
        // count would leak into the next one.
        TestRater::config = rater_test::ConfigText();
        TestRater::launches = 0;
    }
    TestRater& Rater() {
        TestRater* rater = TestRater::Instance();
        rater->Init();
        return *rater;
    }
    // Ratings are recorded in the profile, so tests that read Prefs::data must install one first.
    static void InstallProfile() { Prefs::Init(std::make_shared<PrefsData>()); }
    static int Opened(const std::string& url) {
        const auto& urls = engine::Application::openedUrls();
        return static_cast<int>(std::count(urls.begin(), urls.end(), url));
    }
};

TEST_F(StandardRaterTest, TwoSkipsDisableThePromptForThisAndLaterRuns) {
    TestRater::config = rater_test::ConfigText({{"apprater_not_now_never_show", "2"}});
    TestRater& rater = Rater();
    rater.NoAction();
    // The fallback of 99 shows that a value was really stored.
    EXPECT_EQ(engine::Preferences::GetInt("RaterSkips", 99), 1);
    EXPECT_EQ(rater.GetDebugString().substr(rater.GetDebugString().rfind('\n') + 1), "Skips to disable: 1/2");
    rater.NoAction();
    // The second skip reaches the maximum of 2 and stores -1 instead of 2, the mark for a prompt
    // that is switched off.
    EXPECT_EQ(engine::Preferences::GetInt("RaterSkips", 99), -1);
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger("show_apprater_1"),
              RaterShowResult::SkippedTooManyTimes);
    EXPECT_NE(rater.GetDebugString().find("Skips to disable: Disabled (2)"), std::string::npos);

    // The rater is set up anew with the same maximum, and the refusal must still hold although no
    // skip was made in this run.
    Restart();
    TestRater::config = rater_test::ConfigText({{"apprater_not_now_never_show", "2"}});
    Rater();
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger("show_apprater_1"),
              RaterShowResult::SkippedTooManyTimes);
}

TEST_F(StandardRaterTest, WithoutAMaximumSkipsAreNeverCounted) {
    TestRater& rater = Rater();
    rater.NoAction();
    rater.NoAction();
    // The default test configuration names no maximum, so two skips must leave neither a saved key
    // nor a count in memory.
    EXPECT_FALSE(engine::Preferences::HasKey("RaterSkips"));
    EXPECT_EQ(rater.skips, 0);
    EXPECT_NE(rater.GetDebugString().find("Skips to disable: Not used"), std::string::npos);
}

TEST_F(StandardRaterTest, RatingLowOrHighMarksTheProfileRated) {
    InstallProfile();
    TestRater& rater = Rater();
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger("show_apprater_1"), RaterShowResult::Ok);
    EXPECT_TRUE(rater.Show("show_apprater_1"));
    EXPECT_EQ(TestRater::launches, 1);
    rater.LowAction();
    EXPECT_TRUE(Prefs::data->ratedGame);
    // The rater's own answer has to agree with the profile, and the trigger that was Ok before the
    // rating now reports AlreadyShown.
    EXPECT_TRUE(rater.HasRatedAlready());
    EXPECT_EQ(rater.GetDebugResultForTrigger("show_apprater_1"), RaterShowResult::AlreadyShown);
}

// A high rating with the store's in-app review: what the store does, and what the player
// then sees.
struct ReviewCase {
    const char* name;
    // Runs after Init and before the high rating, so it changes the store's behaviour only for the
    // review that follows.
    std::function<void()> script;
    int storePagesOpened;
    int launches;
    bool founded;
};
void PrintTo(const ReviewCase& c, std::ostream* os) { *os << c.name; }

// A refused request never gets as far as a launch, hence 0 launches, while a refused launch still
// counts as 1. Without the top-view plugin the review is launched but its sheet cannot be noticed,
// so the store page opens as well. A store that answers after one second still counts as a
// success.
std::vector<ReviewCase> ReviewCases() {
    return {
        {"sheet shown", [] {}, 0, 1, true},
        {"sheet not shown", [] { ReviewManager::SetShowsSheet(false); }, 1, 1, false},
        {"request refused", [] { ReviewManager::request().Set(sdk::ScriptStep::Refuse()); }, 1, 0, false},
        {"launch refused", [] { ReviewManager::launch().Set(sdk::ScriptStep::Refuse()); }, 1, 1, false},
        {"slow store", [] { ReviewManager::request().Set(sdk::ScriptStep::Succeed().After(1.0)); }, 0, 1,
         true},
        {"no top-view plugin",
         [] {
             sdk::android::AndroidInterop::UnregisterClass(sdk::android::TopViewCheckerPlugin::kPluginClass);
         },
         1, 1, false},
    };
}

class StandardRaterReviewTest : public StandardRaterTest, public testing::WithParamInterface<ReviewCase> {};

TEST_P(StandardRaterReviewTest, TheStorePageOpensOnceWhenTheSheetDidNotAppear) {
    const ReviewCase& c = GetParam();
    InstallProfile();
    TestRater::config = rater_test::ConfigText({{"apprater_inAppReviewApi_enabled", "true"}});
    TestRater& rater = Rater();
    c.script();
    rater.HighAction();
    EXPECT_TRUE(Prefs::data->ratedGame);
    EXPECT_EQ(Opened(kStorePage), 0) << "the in-app review comes first";
    // Enough frames for the delayed request and for the check that looks for the sheet to finish;
    // the final counts mean nothing before that.
    for (int i = 0; i < 200; ++i) Step();
    EXPECT_EQ(Opened(kStorePage), c.storePagesOpened);
    EXPECT_EQ(ReviewManager::launchCalls(), c.launches);
    EXPECT_EQ(QEL::Rater::ReviewTest::Instance()->appReviewFounded, c.founded);
    EXPECT_FALSE(sdk::android::TopViewCheckerPlugin::checking()) << "the check stops on every path";
}

// The case names contain blanks, which GoogleTest does not accept in test names, so they are
// passed through CaseName.
INSTANTIATE_TEST_SUITE_P(Store, StandardRaterReviewTest, testing::ValuesIn(ReviewCases()),
                         testing_support::CaseName());

TEST_F(StandardRaterTest, WithoutTheInAppReviewTheStorePageOpensAtOnce) {
    TestRater& rater = Rater();
    rater.HighAction();
    // No frame is stepped before this check, so the page must open within the HighAction call
    // itself.
    EXPECT_EQ(Opened(kStorePage), 1);
    EXPECT_EQ(ReviewManager::requestCalls(), 0);
}

// Review links from the configuration open only as store pages; the build's own opens
// in place of any other.
struct LinkCase {
    const char* name;
    const char* link;
    const char* opened;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
const LinkCase kLinks[] = {
    {"market link", "market://details?id=com.kordavin.test", "market://details?id=com.kordavin.test"},
    {"https link", "https://store.kordavin.example/app", "https://store.kordavin.example/app"},
    {"plain http", "http://store.kordavin.example/app", kBuildStorePage},
    {"a script", "javascript:alert(1)", kBuildStorePage},
    {"a file", "file:///etc/passwd", kBuildStorePage},
    {"a blank inside", "https://store.kordavin.example/a b", kBuildStorePage},
};

class StandardRaterLinkTest : public StandardRaterTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(StandardRaterLinkTest, OpensOnlyAStorePage) {
    TestRater::config = rater_test::ConfigText({{"apprater_link", GetParam().link}});
    Rater().OpenReviewURL();
    // This has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls().front(), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Links, StandardRaterLinkTest, testing::ValuesIn(kLinks),
                         testing_support::CaseName());

TEST_F(StandardRaterTest, TwoResumesAfterOneHighRatingReportComingBackOnce) {
    // The part before the bar becomes the reported category and the part after it the action, so
    // "rater|back" arrives as "rater/back" in the list below.
    TestRater::config = rater_test::ConfigText(
        {{"apprater_analytics_back-4-5", "rater|back"}, {"apprater_analytics_4-5", "rater|high"}});
    TestRater& rater = Rater();
    std::vector<std::string> reported;
    rater.SetAnalyticsAction([&](const std::string& category, const std::string& action) {
        reported.push_back(category + "/" + action);
    });
    rater.HighAction();
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    // The second trip out of the game must stay silent, because the first return has already
    // cleared ratedHighAndMinimized.
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    EXPECT_EQ(reported, (std::vector<std::string>{"rater/high", "rater/back"}));
    EXPECT_FALSE(rater.ratedHighAndMinimized);
}

TEST_F(StandardRaterTest, TheRaterIsOnePersistentObject) {
    TestRater* first = TestRater::Instance();
    // The object carries this name and not that of the derived class.
    EXPECT_EQ(first->gameObject().name(), "StandardRater");
    EXPECT_EQ(TestRater::Instance(), first);
    EXPECT_EQ(AppRaterController::Conditions().size(), 0u) << "nothing installed before Init";
    first->Init();
    EXPECT_EQ(AppRaterController::Conditions().size(), 4u);
}

}  // namespace
