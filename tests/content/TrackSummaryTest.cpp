/*
 * Loads the race scene without a map and checks the summary shown after a match: hidden at first,
 * wired to its steps and the Continue button, and running to its end unaided once shown. The popup
 * is reached through its static instance, which is there once SetUp has loaded the scene and run
 * one step. The first test only reads the wiring, while the second calls ShowPopup and steps the
 * engine until the animation is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/TrackScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "game/core/data/Prefs.h"
#include "game/duel/MatchFinishedPopup.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

class TrackSummary : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QEL::Firebase::Prefs::data = ride_test::StockProfile();
        content::RegisterTrackScene();
        engine::SceneManager::LoadScene("Track");
        Step(1);
    }
};

TEST_F(TrackSummary, TheRaceSceneHoldsTheSummaryHiddenWithThreeStepsAndAContinueButton) {
    MatchFinishedPopup* popup = MatchFinishedPopup::Instance.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isActive());
    std::vector<std::string> actions;
    for (const auto& step : popup->summarySteps) {
        ASSERT_TRUE(step);
        // Exactly one stored action per step makes index 0 valid below and keeps the collected
        // names in line with the steps.
        ASSERT_EQ(step->startStepActions.GetPersistentEventCount(), 1);
        actions.push_back(step->startStepActions.GetPersistentMethodName(0));
    }
    // Vectors compare element by element, so the same names in another order would fail.
    EXPECT_EQ(actions,
              (std::vector<std::string>{"RefreshWinGlows", "ShowCoinsWinnerAnimation", "RefreshCrate"}));
    engine::GameObject* button = engine::GameObject::Find("Continue");
    ASSERT_NE(button, nullptr);
    const auto& onClick = button->GetComponent<engine::Button>()->onClick;
    ASSERT_EQ(onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(onClick.GetPersistentMethodName(0), "OnLeave");
}

TEST_F(TrackSummary, TheStepsPlayThroughInAFewSecondsOfRealTime) {
    MatchFinishedPopup* popup = MatchFinishedPopup::Instance.Get();
    ASSERT_NE(popup, nullptr);
    popup->ShowPopup();
    EXPECT_TRUE(popup->isActive());
    EXPECT_TRUE(popup->summaryAnimTriggered);
    // 60 * 6 = 360 engine steps, which is six seconds at sixty steps a second.
    Step(60 * 6);
    EXPECT_FALSE(popup->summaryAnimTriggered) << "all three steps ended";
    // The steps are numbered 0, 1 and 2, so 3 means one past the last.
    EXPECT_EQ(popup->currentStep, 3);
    EXPECT_EQ(popup->coinsToWin->text(), "0") << "no reward, nothing counted";
    EXPECT_FALSE(popup->winCrateGroup->activeSelf());
}

}  // namespace
