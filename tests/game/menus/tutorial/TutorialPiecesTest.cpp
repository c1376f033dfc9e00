/*
 * Checks how tutorial steps start, when they hold the game, and how target buttons connect to the
 * controller. The profile's current step decides both: a step starts only if it is the current
 * one, and the pause follows that step's flag. Targets reach the controller through its static
 * instance, so the fixture creates one for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/data/Prefs.h"
#include "game/menus/tutorial/MainTutorialController.h"
#include "game/menus/tutorial/TutorialIdObject.h"
#include "game/menus/tutorial/TutorialTargetButton.h"
#include "tests/support/EngineTest.h"

using QEL::Firebase::Prefs;

namespace {

class TutorialTest : public testing_support::EngineTest {
protected:
    // The base set-up comes first because the objects below need its engine.
    void SetUp() override {
        EngineTest::SetUp();
        AtStep(4);
        tutorial = engine::GameObject::Create("Tutorial").AddComponent<MainTutorialController>();
        // Each entry is a step id and whether it pauses the game: 4 does, 5 does not.
        tutorial->steps = {{4, true}, {5, false}};
        subscription = tutorial->OnStepStarted.Subscribe([this](int id) { started.push_back(id); });
    }
    // Installs a whole new profile, so anything set on the previous one is gone.
    static void AtStep(int step) {
        auto profile = std::make_shared<PrefsData>();
        profile->currentTutorialStep = step;
        Prefs::data = profile;
    }
    MainTutorialController* tutorial = nullptr;
    engine::Subscription subscription;
    std::vector<int> started;
};

TEST_F(TutorialTest, OnlyTheProfilesCurrentStepStarts) {
    EXPECT_EQ(MainTutorialController::instance.Get(), tutorial);
    tutorial->TriggerStep(5);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(tutorial->tutorialActive);
    tutorial->TriggerStep(4);
    EXPECT_EQ(started, std::vector<int>{4});
    EXPECT_TRUE(tutorial->tutorialActive);
    EXPECT_EQ(tutorial->activeStep, 4);
}

TEST_F(TutorialTest, WithoutAProfileNoStepStarts) {
    Prefs::data = nullptr;
    tutorial->TriggerStep(4);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(tutorial->GamePaused());
}

// Pausing needs an active tutorial, a visible one, and a current step that is known and pauses.
// The step is read from the profile on each call: step 4 was started, yet moving the profile to 5
// ends the pause.
TEST_F(TutorialTest, TheGameIsHeldWhileAShownStepThatPausesRuns) {
    EXPECT_FALSE(tutorial->GamePaused()) << "not active";
    tutorial->TriggerStep(4);
    EXPECT_TRUE(tutorial->GamePaused());
    tutorial->tutorialVisible = false;
    EXPECT_FALSE(tutorial->GamePaused()) << "hidden";
    tutorial->tutorialVisible = true;
    AtStep(5);
    EXPECT_FALSE(tutorial->GamePaused()) << "the current step does not pause";
    AtStep(9);
    EXPECT_FALSE(tutorial->GamePaused()) << "a step the tutorial does not know";
}

// With the profile at 4 a target for step 5 does nothing; the same call works once the profile is
// at 5.
TEST_F(TutorialTest, ATargetStartsItsStepOnlyWhenTheProfileIsThere) {
    auto* target = engine::GameObject::Create("Target").AddComponent<TutorialTargetButton>();
    target->stepId = 5;
    target->TriggerStep();
    EXPECT_TRUE(started.empty());
    AtStep(5);
    target->TriggerStep();
    EXPECT_EQ(started, std::vector<int>{5});
}

TEST_F(TutorialTest, ATargetWithoutATutorialDoesNothing) {
    // Destroyed at once, so the static instance is already cleared on the next line.
    engine::DestroyImmediate(tutorial);
    EXPECT_EQ(MainTutorialController::instance.Get(), nullptr);
    auto* target = engine::GameObject::Create("Target").AddComponent<TutorialTargetButton>();
    target->stepId = 4;
    target->TriggerStep();
    EXPECT_TRUE(started.empty());
}

TEST_F(TutorialTest, AnIdObjectKeepsOnlyItsOwnTargetsAndConnectsThem) {
    engine::GameObject& targets = engine::GameObject::Create("Targets");
    // Of the object ids 0, 1, 2 and 1, Init(1) keeps the two with 1. The others leave the object
    // without a step in between, and the kept ones are registered in component order.
    for (int objectId : {0, 1, 2, 1}) {
        auto* t = targets.AddComponent<TutorialTargetButton>();
        t->objectId = objectId;
        t->stepId = 10 + objectId;
    }
    auto* row = engine::GameObject::Create("Row").AddComponent<TutorialIdObject>();
    row->tutorialTargetButton = engine::Handle<engine::GameObject>(&targets);
    row->Init(1);
    EXPECT_EQ(row->id, 1);
    const auto kept = targets.GetComponents<TutorialTargetButton>();
    ASSERT_EQ(kept.size(), 2u);
    for (auto* t : kept) EXPECT_EQ(t->objectId, 1);
    ASSERT_EQ(tutorial->targets.size(), 2u);
    EXPECT_EQ(tutorial->targets[0].Get(), kept[0]);
}

// The target object is left unset here, and Init has to cope with that.
TEST_F(TutorialTest, AnIdObjectWithoutTargetsOnlyTakesTheId) {
    auto* row = engine::GameObject::Create("Row").AddComponent<TutorialIdObject>();
    row->Init(3);
    EXPECT_EQ(row->id, 3);
    EXPECT_TRUE(tutorial->targets.empty());
}

}  // namespace
