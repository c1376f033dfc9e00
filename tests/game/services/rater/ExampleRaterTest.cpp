/*
 * Drives the sample rater panel through its on-screen buttons and reads the results back from the
 * text it draws. SetUp places the panel and an inactive rater window in the scene; Press triggers
 * a button and steps a frame, and Drawn searches the last drawn pass. The tests follow the
 * counters from the buttons to the trigger that opens the window, and on to the saved skip count.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Gui.h"
#include "engine/storage/Preferences.h"
#include "game/services/rater/AppRaterController.h"
#include "game/services/rater/Example/ExampleRater.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace QEL::Rater;

// The library's sample panel on its own object: the counters' buttons, the triggers and the
// rater's state on the immediate-mode pass.
class ExampleRaterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        window = &engine::GameObject::Create("RaterWindow");
        window->AddComponent<Example::RaterWindow>();
        window->SetActive(false);
        auto* panel = engine::GameObject::Create("RaterExample").AddComponent<Example::RaterExample>();
        panel->raterWindow = engine::Handle<engine::GameObject>(window);
        Step(2);
    }
    bool Drawn(const std::string& text) const {
        // The whole text must match, so "session: 3" is not found in a longer label such as
        // "session: 30".
        for (const auto& control : engine::GUI::LastPass())
            if (control.text == text) return true;
        return false;
    }
    void Press(const std::string& text) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on and may
        // report follow-on failures.
        ASSERT_TRUE(engine::GUI::PressButton(text)) << text;
        Step();
    }
    engine::GameObject* window = nullptr;
};

TEST_F(ExampleRaterTest, ItsTextIsNoConfigurationSoTheBuildsParametersApply) {
    EXPECT_EQ(AppRaterController::DebugConfigValid(), std::optional<bool>(false));
    EXPECT_EQ(AppRaterController::CurrentConfigName(), "default");
    EXPECT_TRUE(Drawn("session: 0"));
    EXPECT_TRUE(Drawn("trigger show_apprater_1: ConditionsNotSatisfied"));
    EXPECT_TRUE(Drawn("trigger show_apprater_2: InactiveTrigger"));
}

TEST_F(ExampleRaterTest, TheCounterButtonsCountAndATriggerOpensTheWindow) {
    for (int i = 0; i < 3; ++i) Press("Add");
    for (int i = 0; i < 5; ++i) Press("Add game win");
    // Five wins and one loss give 6 games and a balance of 5 - 1 = 4, and the loss sets the
    // winning row back to 0.
    Press("Add game lose");
    Step();
    EXPECT_TRUE(Drawn("session: 3"));
    EXPECT_TRUE(Drawn("gameCounter: 6"));
    EXPECT_TRUE(Drawn("gameBalance: 4"));
    EXPECT_TRUE(Drawn("wonInARow: 0"));
    // These wins start a new row of two after the loss, before the trigger is tried.
    for (int i = 0; i < 2; ++i) Press("Add game win");
    Press("rater trigger: show_apprater_1");
    EXPECT_TRUE(window->activeSelf());
    window->GetComponent<Example::RaterWindow>()->RateAction(0);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(engine::Preferences::GetInt("RaterSkips", 0), 1) << "the build's parameters allow two skips";
}

TEST_F(ExampleRaterTest, ResetClearsTheCountersAndEveryPreference) {
    // A key that the rater does not own shows that Reset wipes the whole store.
    engine::Preferences::SetInt("SomethingElse", 4);
    Press("Add");
    Press("Reset");
    Step();
    EXPECT_TRUE(Drawn("session: 0"));
    EXPECT_FALSE(engine::Preferences::HasKey("SomethingElse"));
}

}  // namespace
