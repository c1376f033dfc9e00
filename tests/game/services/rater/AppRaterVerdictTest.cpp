/*
 * Checks whether the rater window may be shown for a trigger, and which reason is given when it
 * may not. Several obstacles can hold at once, and the controller reports the first in a fixed
 * order, which the table pins down row by row. Hooks plays the game: the controller calls back
 * into it for the rated, skipped and readiness answers, the session count and the launch. The
 * remaining tests cover missing hooks, the single launch in a run and the debug line for an
 * unusable target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "game/services/rater/AppRaterController.h"
#include "tests/game/services/rater/RaterTestConfig.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Rater::AppRaterController;
using QEL::Rater::ConditionOperator;
using QEL::Rater::RaterShowResult;
using rater_test::ConfigText;

// The game's side of the verdict, as hooks and a counter the conditions read.
struct Hooks {
    // The starting values of these fields let the window show, so a row changes only what it needs
    // to block it.
    bool rated = false;
    bool skipped = false;
    bool ready = true;
    // The condition asks for at least 1, the target in ConfigText(), so 1 just meets it and 0
    // fails.
    int sessions = 1;
    int launches = 0;

    // The lambdas capture this and read the fields at call time. A field changed after Install
    // therefore still counts, but the object must stay in place for as long as the controller may
    // call the hooks.
    void Install() {
        AppRaterController::SetRaterHasRatedFunc([this] { return rated; });
        AppRaterController::SetRaterHasSkippedTooMuchTimes([this] { return skipped; });
        AppRaterController::SetRaterWindowReadinessGetter([this] { return ready; });
        AppRaterController::SetRaterLaunchAction([this] { ++launches; });
        AppRaterController::SetCondition("apprater_cond_gamesession",
                                         std::function<int()>([this] { return sessions; }),
                                         ConditionOperator::GEqualThan);
    }
};

// Changes an engine-wide setting, not a field of Hooks, so it is not undone by building a new
// Hooks.
void Offline() { engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable); }

// The arrange step runs after a valid text and the hooks are in place, so it can alter either of
// them.
struct VerdictCase {
    const char* name;
    std::function<void(Hooks&)> arrange;
    std::string trigger;
    RaterShowResult expected;
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

// Equals the trigger in ConfigText(). Letter case counts: "Show_apprater_1" is an inactive
// trigger.
const std::string kTrigger = "show_apprater_1";

std::vector<VerdictCase> Cases() {
    // Most rows set up two neighbouring obstacles and expect the earlier one. The order is:
    // download pending, already shown, not enabled, wrong trigger, rated, skipped, not ready,
    // offline, conditions unmet.
    return {
        {"everything holds", [](Hooks&) {}, kTrigger, RaterShowResult::Ok},
        {"download pending before already shown",
         [](Hooks&) {
             // Shown first, because a pending download would block the showing and leave only one
             // obstacle to test.
             AppRaterController::ShowAppRater(kTrigger);
             // A loopback address keeps the request on this machine; the verdict is read while the
             // download is still pending.
             AppRaterController::SetConfigUrlOverride("http://127.0.0.1:9/rater.json");
             AppRaterController::DownloadConfig();
         },
         kTrigger, RaterShowResult::ConfigBeingDownloaded},
        {"already shown before disabled, for every trigger",
         [](Hooks&) {
             // The window has to be shown while the rater is still enabled. The row then asks with
             // another trigger, since one showing blocks them all.
             AppRaterController::ShowAppRater(kTrigger);
             AppRaterController::SetConfig(ConfigText({{"apprater_enabled", "no"}}), "remote");
         },
         "another_trigger", RaterShowResult::AlreadyShown},
        {"disabled before a wrong trigger",
         [](Hooks&) {
             AppRaterController::SetConfig(ConfigText({{"apprater_enabled", "false"}}), "remote");
         },
         "another_trigger", RaterShowResult::IsNotEnabled},
        {"a trigger in other letter case before rated", [](Hooks& h) { h.rated = true; }, "Show_apprater_1",
         RaterShowResult::InactiveTrigger},
        {"rated before skipped", [](Hooks& h) { h.rated = h.skipped = true; }, kTrigger,
         RaterShowResult::AlreadyRated},
        {"skipped before not ready", [](Hooks& h) { h.skipped = true, h.ready = false; }, kTrigger,
         RaterShowResult::SkippedTooManyTimes},
        {"not ready before offline",
         [](Hooks& h) {
             h.ready = false;
             Offline();
         },
         kTrigger, RaterShowResult::WindowNotReady},
        {"offline before conditions unmet",
         [](Hooks& h) {
             h.sessions = 0;
             Offline();
         },
         kTrigger, RaterShowResult::NoConnection},
        {"a condition unmet", [](Hooks& h) { h.sessions = 0; }, kTrigger,
         RaterShowResult::ConditionsNotSatisfied},
        {"a condition whose target is text",
         [](Hooks&) {
             // The target "three" stays text, which the int from the hook cannot satisfy.
             AppRaterController::SetConfig(ConfigText({{"apprater_cond_gamesession", "three"}}), "remote");
         },
         kTrigger, RaterShowResult::ConditionsNotSatisfied},
        {"a condition whose key the configuration lacks",
         [](Hooks&) {
             // This joins the session condition, which still holds: one condition without a target
             // is enough to block the window, whatever its hook returns.
             AppRaterController::SetCondition("apprater_cond_unknown", std::function<int()>([] { return 9; }),
                                              ConditionOperator::GEqualThan);
         },
         kTrigger, RaterShowResult::ConditionsNotSatisfied},
    };
}

class AppRaterVerdictTest : public testing_support::EngineTest,
                            public testing::WithParamInterface<VerdictCase> {
protected:
    // A fixture member outlives the test body, so the captured this stays valid throughout it.
    Hooks hooks;
};

TEST_P(AppRaterVerdictTest, TheFirstRuleThatAppliesGivesTheVerdict) {
    const VerdictCase& c = GetParam();
    AppRaterController::SetConfigOverride(ConfigText(), "firebase_remote");
    hooks.Install();
    // Has to come last, or the valid text and the installed hooks would overwrite what the row
    // arranged.
    c.arrange(hooks);
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger(c.trigger), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Order, AppRaterVerdictTest, testing::ValuesIn(Cases()), testing_support::CaseName());

class AppRaterShowTest : public testing_support::EngineTest {
protected:
    Hooks hooks;
};

TEST_F(AppRaterShowTest, BeforeTheHooksAreInstalledTheWindowIsNotReady) {
    AppRaterController::SetConfigOverride(ConfigText(), "firebase_remote");
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger(kTrigger), RaterShowResult::WindowNotReady);
    EXPECT_FALSE(AppRaterController::ShowAppRater(kTrigger));
    // Two of the hooks are set, but the readiness and launch hooks are still absent, so the
    // verdict must not move on.
    AppRaterController::SetRaterHasRatedFunc([] { return false; });
    AppRaterController::SetRaterHasSkippedTooMuchTimes([] { return false; });
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger(kTrigger), RaterShowResult::WindowNotReady)
        << "no launch hook yet";
}

TEST_F(AppRaterShowTest, TheWindowLaunchesOnceARun) {
    AppRaterController::SetConfigOverride(ConfigText(), "firebase_remote");
    hooks.Install();
    int willOpen = 0;
    // The callback refers to the local willOpen. The subscription is declared after it and so is
    // destroyed before it.
    auto subscription = AppRaterController::RaterWillOpen().Subscribe([&] {
        // The launch count is still 0 here only if the event is raised ahead of the launch action.
        EXPECT_EQ(hooks.launches, 0) << "raised before the launch";
        ++willOpen;
    });
    EXPECT_TRUE(AppRaterController::ShowAppRater(kTrigger));
    // The refused second call must neither launch nor raise the event, so both counts stay at 1.
    EXPECT_FALSE(AppRaterController::ShowAppRater(kTrigger));
    EXPECT_EQ(hooks.launches, 1);
    EXPECT_EQ(willOpen, 1);
    EXPECT_TRUE(AppRaterController::ShownInSession());
    EXPECT_EQ(AppRaterController::CanShowRaterForTrigger(kTrigger), RaterShowResult::AlreadyShown);
}

TEST_F(AppRaterShowTest, AnUnusableTargetReadsNullInTheDebugString) {
    // "true" is read as a bool target, which cannot be compared with the session count of 1. The
    // debug line then shows null for the target and False for the result.
    AppRaterController::SetConfigOverride(ConfigText({{"apprater_cond_gamesession", "true"}}),
                                          "firebase_remote");
    hooks.Install();
    EXPECT_NE(AppRaterController::GetDebugString().find(
                  "apprater_cond_gamesession => 1 [GEqualThan] null = False\n"),
              std::string::npos)
        << AppRaterController::GetDebugString();
}

}  // namespace
