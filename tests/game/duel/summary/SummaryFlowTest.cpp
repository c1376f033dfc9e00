/*
 * Checks how the summary popup behaves over time: repeated and late results, the ways it closes, a
 * single ride, the step sequence, the coin count and leaving. The tests raise the game's static
 * events or call the popup directly, then move simulated frames forward and look at the labels,
 * flags and backend calls. A result triggers the backend call first, the window opens after the
 * showcase, and the steps begin once the window is open and the reply is in. Much of the state is
 * static, such as the profile, the counters and the online flag, so a test sets what it depends on
 * before it raises an event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/render/Settings.h"
#include "game/backend/loader/Loader.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/PlayerParametersSO.h"
#include "game/core/data/Prefs.h"
#include "game/menus/tutorial/MainTutorialController.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/rater/SessionInfo.h"
#include "tests/game/duel/summary/SummaryTestSupport.h"

namespace {

using QEL::Firebase::Prefs;
using summary_test::SummaryTest;

using SummaryFlowTest = SummaryTest;

TEST_F(SummaryFlowTest, RepeatedResultsCallOnceCountOnceAndTripleTheBrakesOnce) {
    auto config = PlayerParameters::GetConfig(true);
    config->SetStatistic(StatisticsTypes::brakes, 10.0f);
    // Read after the statistic is set and before the first result. Three results that each tripled
    // the power would give 3 x 3 x 3 = 27 times this value.
    const float brakes = config->GetBrakesPower();
    // Both counters are static and could hold counts from earlier tests in the same process.
    SessionInfo::SetGameCounter(0);
    AnalyticsManager::set_duel_win_count(0);

    Finish("61.234", "62.5");
    // One frame passes, so the second result lands early in the showcase, before the window is
    // open.
    Step();
    // The finish controls change the inputs after the line: the state machine repeats the
    // results with a later clock during the showcase.
    Finish("61.30", "62.5");
    Step(10);
    Finish("61.40", "62.5");
    Settle();

    EXPECT_EQ(Calls("OnFinishMatchV2").size(), 1u);
    EXPECT_EQ(SessionInfo::GameCounter(), 1);
    EXPECT_EQ(AnalyticsManager::duel_win_count(), 1);
    EXPECT_FLOAT_EQ(config->GetBrakesPower(), brakes * 3.0f) << "tripled once, not 27 times";
    EXPECT_EQ(TextOf(popup->playerTime), "01:01.23") << "the own line is drawn once";
    EXPECT_TRUE(popup->isActive());
    EXPECT_EQ(sent, std::vector<bool>{true});
}

TEST_F(SummaryFlowTest, ALateOpponentFinishRedrawsOnlyTheOpponentsLine) {
    Finish("61.234", "999999");
    Settle();
    // A late finish is drawn just while this flag is set, so the rest of the test has no meaning
    // without it.
    ASSERT_TRUE(popup->windowActivated);
    EXPECT_TRUE(ActiveOf(popup->opponentLoading));
    const std::string best = TextOf(popup->playerBestTime);

    // A static call that reaches the open popup without a pointer. 70.5 s becomes 01:10.50, and
    // the loading sign goes off.
    MatchFinishedPopup::UpdateBotTime("70.5");
    EXPECT_EQ(TextOf(popup->opponentTime), "01:10.50");
    EXPECT_FALSE(ActiveOf(popup->opponentLoading));
    EXPECT_EQ(TextOf(popup->playerTime), "01:01.23");
    EXPECT_EQ(TextOf(popup->playerBestTime), best);
    // A further settle gives a wrongly repeated result call the time to show up in the count.
    Settle();
    EXPECT_EQ(rig->backend->CallCount(), 1u) << "no second result call";
    EXPECT_EQ(popup->DecidedWin(), true) << "the winner stays as decided";
    // The results are sorted by time, so the opponent is last, and the new time replaces the
    // 999999 in that entry.
    EXPECT_EQ(popup->result->results.back().score, "70.5");
}

// Every hide closes the window for the result: a late finish no longer redraws it.
struct HideCase {
    const char* name;
    // Receives the fixture for hides that act on the popup. The hides that raise a static event
    // ignore it.
    std::function<void(SummaryTest&)> hide;
};
// Makes a failure print the name of the hide and not the bytes of the struct.
void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

class SummaryHides : public SummaryTest, public testing::WithParamInterface<HideCase> {};

// The opponent is left riding so that a finish can still arrive after the hide. Fog is off while
// the window is open and has to come back on with each way of closing it.
TEST_P(SummaryHides, TheWindowAndTheFogFollow) {
    Finish("61.234", "999999");
    Settle();
    ASSERT_TRUE(popup->isActive());
    EXPECT_FALSE(engine::RenderSettings::fog());
    GetParam().hide(*this);
    EXPECT_FALSE(popup->isActive());
    EXPECT_FALSE(popup->windowActivated);
    // Marks the next Show as the one that clears the first step's objects.
    EXPECT_TRUE(popup->clearSummaryOnShow);
    EXPECT_TRUE(engine::RenderSettings::fog());
    MatchFinishedPopup::UpdateBotTime("70.5");
    // The text still shows the zero time, because the hide cleared the flag that lets a late
    // finish through.
    EXPECT_EQ(TextOf(popup->opponentTime), "00:00.00");
}

// The case names go straight into the test names, so they may hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Hides, SummaryHides,
    testing::Values(
        HideCase{"ApplicationPause", [](SummaryTest& t) { t.popup->OnApplicationPause(true); }},
        HideCase{"LostConnection", [](SummaryTest&) { NetworkClientActions::OnLostConnection().Raise(); }},
        HideCase{"Disconnected",
                 [](SummaryTest&) { NetworkClientActions::OnDisconnectedFromServer().Raise("gone"); }}),
    [](const testing::TestParamInfo<HideCase>& info) { return std::string(info.param.name); });

TEST_F(SummaryFlowTest, ASingleRideShowsTheProvisionalRewardUntilTheReply) {
    // Turns the fixture's duel into a single ride. The facts are emptied as well, so no opponent
    // is left to enter the results.
    NetworkClient::IsOnlineGame = false;
    facts = {};
    Prefs::data->rankPoints = 40;
    // The reply leaves out the added amounts on purpose. Missing amounts count as zero, which
    // makes the switch from provisional to final values visible below.
    rig->backend->On("OnFinishMatchV2")
        .Reply(R"({"currentRankPoints":40,"currentSoft":500,"lootbox":{"lootBoxId":-99}})");
    GameController::OnGameFinished.Raise(40.5f);
    // The checks up to the settle run before the reply is delivered. The provisional gain of 2 is
    // shown, but the total stays at the profile's 40.
    EXPECT_EQ(TextOf(popup->rankPoinsResultPlayer), "+2");
    EXPECT_EQ(TextOf(popup->coinsToWin), "50");
    EXPECT_EQ(TextOf(popup->playerRankPoints), "40");
    EXPECT_FALSE(ActiveOf(popup->winCrateGroup));
    ASSERT_EQ(Calls("OnFinishMatchV2").size(), 1u);
    // The list has a single entry with the player's id, and the float 40.5 is written as short
    // text.
    EXPECT_EQ(Calls("OnFinishMatchV2")[0].payload,
              R"({"players":[{"id":"me","name":")" + NetworkClient::PlayerName() + R"(","score":"40.5"}]})");
    Settle();
    EXPECT_EQ(TextOf(popup->rankPoinsResultPlayer), "+0") << "the reply replaced it";
    EXPECT_EQ(TextOf(popup->coinsToWin), "0");
    // A second finish while the window shows is no new ride.
    GameController::OnGameFinished.Raise(41.0f);
    Settle();
    EXPECT_EQ(Calls("OnFinishMatchV2").size(), 1u);
}

TEST_F(SummaryFlowTest, AFinishLineDuringADuelIsNotASingleRide) {
    // The fixture leaves the online flag on, so the finish event is ignored: no call and no
    // window.
    GameController::OnGameFinished.Raise(40.5f);
    Settle();
    EXPECT_EQ(rig->backend->CallCount(), 0u);
    EXPECT_FALSE(popup->isActive());
}

TEST_F(SummaryFlowTest, TheStepsWaitForTheReplyThenRunOneAfterAnotherInRealTime) {
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        auto step = std::make_shared<SummaryMenuStep>();
        step->showAnimTime = 0.5f;
        step->showingTime = 1.0f;
        step->hideAnimTime = 0.25f;
        // Captured by value, because the listeners run long after this loop pass has ended.
        const std::string n = std::to_string(i);
        step->startStepActions.AddListener([&seen, n] { seen.push_back("start " + n); });
        step->stepShowedActions.AddListener([&seen, n] { seen.push_back("showed " + n); });
        step->finishStepActions.AddListener([&seen, n] { seen.push_back("finish " + n); });
        step->stepHiddenActions.AddListener([&seen, n] { seen.push_back("hidden " + n); });
        popup->summarySteps.push_back(step);
    }
    // Stands for the wiring a real step would have, so that the glow below proves the first step
    // ran with the winner known.
    popup->summarySteps[0]->startStepActions.AddListener([this] { popup->RefreshWinGlows(); });
    // Holds the reply back until it is released, which separates waiting for the showcase from
    // waiting for the backend.
    rig->backend->On("OnFinishMatchV2").Hold();
    Finish("61.234", "62.5");
    // Longer than the 2 s showcase, so the window is open and the sequence has been triggered, yet
    // no step has started.
    StepSeconds(3.0);
    EXPECT_TRUE(popup->isActive());
    EXPECT_TRUE(popup->summaryAnimTriggered);
    EXPECT_TRUE(seen.empty()) << "the first step waits for the reply";

    rig->backend->ReleaseAll();
    // Delivery alone does not start the step. The waiting sequence needs one more frame to notice
    // the reply.
    Deliver();
    Step();
    EXPECT_EQ(seen, std::vector<std::string>{"start 0"});
    EXPECT_TRUE(ActiveOf(popup->glowPlayerWin));
    // Each wait resumes on the first frame after it ran out: a few frames of slack.
    StepSeconds(0.45);
    EXPECT_EQ(seen.back(), "start 0") << "0.5 s of show animation";
    // Counted from the start of step 0, the changes are due at 0.5, 1.5 and 1.75 s. The checks
    // fall at about 0.45, 0.55, 1.45, 1.6 and 1.95 s, just before or after each of them.
    StepSeconds(0.1);
    EXPECT_EQ(seen.back(), "showed 0");
    StepSeconds(0.9);
    EXPECT_EQ(seen.back(), "showed 0") << "1 s shown";
    StepSeconds(0.15);
    EXPECT_EQ(seen.back(), "finish 0");
    StepSeconds(0.35);
    EXPECT_EQ(seen, (std::vector<std::string>{"start 0", "showed 0", "finish 0", "hidden 0", "start 1"}));
    // Step 1 also takes 0.5 + 1 + 0.25 = 1.75 s, so 2 s more are enough to finish it.
    StepSeconds(2.0);
    EXPECT_EQ(seen.back(), "hidden 1");
    EXPECT_FALSE(popup->summaryAnimTriggered) << "the sequence has ended";
    // The index ends one past the last step, so 2 means that both have run.
    EXPECT_EQ(popup->currentStep, 2);
}

TEST_F(SummaryFlowTest, TheFirstStepsObjectsAreClearedOnceWhenShown) {
    auto step = std::make_shared<SummaryMenuStep>();
    // Show switches these objects off just while clearSummaryOnShow is set, and then drops that
    // flag. The glow is switched on again before the second Show to prove that it is left alone.
    step->objectsToDeactivateOnStart = {popup->glowPlayerWin};
    popup->summarySteps.push_back(step);
    popup->glowPlayerWin->SetActive(true);
    popup->Show();
    EXPECT_FALSE(ActiveOf(popup->glowPlayerWin));
    EXPECT_FALSE(popup->clearSummaryOnShow);
    popup->glowPlayerWin->SetActive(true);
    popup->Show();
    EXPECT_TRUE(ActiveOf(popup->glowPlayerWin)) << "only the first Show after a hide clears";
}

TEST_F(SummaryFlowTest, WithoutStepsTheSequenceEndsAtOnceAndAsksForTutorialStepsFiveThenNine) {
    auto* tutorial = engine::GameObject::Create("Tutorial").AddComponent<MainTutorialController>();
    std::vector<int> started;
    auto heard = tutorial->OnStepStarted.Subscribe([&](int step) {
        started.push_back(step);
        // The fifth step moves the profile on to the ninth.
        if (step == 5) Prefs::data->currentTutorialStep = 9;
    });
    // The profile has to stand at 5 before the sequence ends. The listener then moves it to 9
    // while step 5 starts, so a single sequence can ask for both.
    Prefs::data->currentTutorialStep = 5;
    Finish("61.234", "62.5");
    Settle();
    // Two extra frames let the empty sequence run to its end and make both requests.
    Step(2);
    EXPECT_EQ(started, (std::vector<int>{5, 9}));
    EXPECT_FALSE(popup->summaryAnimTriggered);
}

TEST_F(SummaryFlowTest, TheCoinsCountUpTheRewardOnTheWinnersSide) {
    // Set before the animation starts, so the frame counts below fit a count of one second.
    popup->coinsWinAnimTime = 1.0f;
    rig->backend->On("OnFinishMatchV2").Reply(R"({"currentSoft":650,"softAdded":150})");
    Finish("61.234", "62.5");
    Settle();
    popup->ShowCoinsWinnerAnimation();
    EXPECT_TRUE(ActiveOf(popup->softResultPlayer));
    EXPECT_FALSE(ActiveOf(popup->softResultOpponent));
    StepSeconds(0.5);
    Step();
    EXPECT_TRUE(popup->particlesCoinsToPlayer->isPlaying());
    // About 1 s after the call just half of 150 is counted, although the count lasts 1 s, so it
    // begins roughly half a second in. At 2.5 coins a frame, the tolerance of 5 covers two frames.
    StepSeconds(0.5);
    const int shown = std::stoi(TextOf(popup->coinsWinPlayer));
    EXPECT_NEAR(shown, 75, 5);
    // Coins move from one label to the other, so the two add up to 150 at any moment of the count.
    EXPECT_EQ(std::stoi(TextOf(popup->coinsToWin)), 150 - shown);
    // This brings the time since the call to about 1.6 s, past the end at about 1.5 s.
    StepSeconds(0.6);
    EXPECT_EQ(TextOf(popup->coinsWinPlayer), "150");
    EXPECT_EQ(TextOf(popup->coinsToWin), "0");
    EXPECT_FALSE(popup->particlesCoinsToPlayer->isPlaying());
    EXPECT_EQ(TextOf(popup->coinsWinOpponent), "") << "the loser's side is not counted";
}

TEST_F(SummaryFlowTest, LeavingGoesToTheMainMenuAndOffersAnInterstitialUnlessNoAds) {
    // An empty scene under this name gives the leave a target to load.
    engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) {});
    Finish("61.234", "62.5");
    Settle();
    popup->OnLeave();
    EXPECT_FALSE(popup->isActive());
    EXPECT_FALSE(popup->refreshOnlyOpponent);
    EXPECT_FALSE(NetworkClient::IsOnlineGame);
    // Leaving stores a callback for the loaded scene. Calling an empty std::function would throw,
    // so the test stops here if none was set.
    ASSERT_TRUE(Loader::OnSceneLoaded);
    Loader::OnSceneLoaded();
    EXPECT_EQ(offers, std::vector<std::string>{"trigger_interstitial"});
    // Changed after leaving, which shows that the flag is read when the callback runs and not when
    // it was stored.
    Prefs::data->noAds = true;
    Loader::OnSceneLoaded();
    EXPECT_EQ(offers.size(), 1u) << "no interstitial with noAds";
}

}  // namespace
