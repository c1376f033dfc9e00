/*
 * Runs an immediate-mode GUI through a real component: Panel issues its controls from OnGUI, and
 * the test reads back the recorded pass and injects presses by text or by position. A press waits
 * for the next pass, so its effect on Panel's counters shows only after a Step.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Gui.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GUI;

class Panel : public engine::Behaviour {
public:
    int pressedA = 0;
    int pressedB = 0;
    int passes = 0;
    void OnGUI() override {
        ++passes;
        GUI::Box({0, 0, 300, 300}, "Panel");
        // Font settings hold for the controls after them: size 20 covers both buttons, while bold
        // is switched off before B.
        GUI::SetFontSize(20);
        GUI::SetBold(true);
        if (GUI::Button({10, 10, 100, 40}, "A")) ++pressedA;
        GUI::SetBold(false);
        if (GUI::Button({10, 60, 100, 40}, "B")) ++pressedB;
        GUI::SetFontSize(14);
        GUI::Label({10, 110, 100, 40}, "note");
    }
};

class GuiTest : public testing_support::EngineTest {};

TEST_F(GuiTest, EachFrameOnePassIsRecordedAndAPressReachesOneButton) {
    auto* panel = engine::GameObject::Create("panel").AddComponent<Panel>();
    EXPECT_TRUE(GUI::LastPass().empty());
    EXPECT_FALSE(GUI::Button({0, 0, 10, 10}, "outside a pass"));
    Step();
    EXPECT_EQ(panel->passes, 1);
    const auto& pass = GUI::LastPass();
    ASSERT_EQ(pass.size(), 4u);
    EXPECT_EQ(pass[0].kind, GUI::Kind::Box);
    EXPECT_EQ(pass[1].text, "A");
    EXPECT_EQ(pass[1].fontSize, 20);
    EXPECT_TRUE(pass[1].bold);
    EXPECT_FALSE(pass[2].bold);
    EXPECT_EQ(pass[3].kind, GUI::Kind::Label);

    EXPECT_TRUE(GUI::PressButton("B"));
    EXPECT_FALSE(GUI::PressButton("C"));
    Step();
    EXPECT_EQ(panel->pressedB, 1);
    EXPECT_EQ(panel->pressedA, 0);
    Step();
    EXPECT_EQ(panel->pressedB, 1);

    // A press on nothing is spent in its pass.
    GUI::PressAt({250, 250});
    // (250, 250) lies in the box but in neither button. The second frame shows that the press is
    // not kept for later.
    Step(2);
    EXPECT_EQ(panel->pressedA + panel->pressedB, 1);

    // Five frames ran while enabled (1 + 1 + 1 + 2), so an unchanged count means OnGUI was
    // skipped.
    panel->SetEnabled(false);
    Step();
    EXPECT_EQ(panel->passes, 5);
    EXPECT_TRUE(GUI::LastPass().empty());
}

}  // namespace
