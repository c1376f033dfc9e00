/*
 * Checks pressing a button by its object path, both through the queue in ScriptedPresses, which
 * retries a press on later frames until it lands, and through a direct Press, which reports its
 * outcome at once. A registered demo scene supplies the button, and a shared counter records the
 * clicks. The tests step frame by frame, since a press depends on the scene being loaded, its
 * objects having had a frame, and the button being interactable.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFind.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Global, so the click handler needs no capture; SetUp sets it back to 0 for each test.
int demoClicks = 0;

// Wires its button in Start, as screens usually do, and unlocks it a few frames later.
class DemoMenu : public Behaviour {
public:
    // 0 leaves the button pressable from Start on.
    int unlockAfterFrames = 0;
    void Start() override {
        auto* play = FindWidget<Button>("DemoCanvas/Panel/Play");
        play->onClick.AddListener([] { ++demoClicks; });
        play->SetInteractable(unlockAfterFrames == 0);
    }
    void Update() override {
        // The first check stops the countdown at 0, so the button is unlocked exactly once.
        if (unlockAfterFrames > 0 && --unlockAfterFrames == 0)
            FindWidget<Button>("DemoCanvas/Panel/Play")->SetInteractable(true);
    }
};

void RegisterDemo(int unlockAfterFrames) {
    SceneManager::RegisterScene("UiPressDemo", [unlockAfterFrames](Scene&) {
        Canvas& canvas = ui::CreateCanvas("DemoCanvas");
        RectTransform& panel = ui::CreateStretched("Panel", canvas.transform());
        ui::CreateButton("Play", panel);
        // The field is set before Start reads it, as Start runs in a later frame than the load.
        canvas.gameObject().AddComponent<DemoMenu>()->unlockAfterFrames = unlockAfterFrames;
    });
}

class PressByPathTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        demoClicks = 0;
    }
};

TEST_F(PressByPathTest, RunnerPressLandsOnceTheButtonCanBePressed) {
    RegisterDemo(5);
    auto& presses = engine().GetSystem<ScriptedPresses>();
    presses.Add("DemoCanvas/Panel/Play");
    SceneManager::LoadScene("UiPressDemo");
    Step();  // the scene loads at the end of this frame
    EXPECT_FALSE(presses.done());
    Step();  // its behaviours start in this frame, after the input
    EXPECT_NE(presses.lastFailure().find("has not been through a frame"), std::string::npos);
    Step();  // the button is still locked
    EXPECT_NE(presses.lastFailure().find("not interactable"), std::string::npos) << presses.lastFailure();
    // Update already runs in the frame of Start, so 5 falls to 4 in frame 2 and to 0 in frame 6.
    // Ten steps leave room to spare.
    Step(10);
    ASSERT_TRUE(presses.done()) << presses.lastFailure();
    EXPECT_EQ(demoClicks, 1);
    ASSERT_EQ(presses.pressed().size(), 1u);
    // Start ran in frame 2 and counted down to 0 in frame 6; the press lands at frame 7's start.
    EXPECT_EQ(presses.pressed().front().frame, 7);
}

TEST_F(PressByPathTest, PressWaitsForTheObjectsFirstFrame) {
    RegisterDemo(0);
    auto& presses = engine().GetSystem<ScriptedPresses>();
    presses.Add("DemoCanvas/Panel/Play");
    presses.Add("DemoCanvas/Panel/Play");
    EXPECT_EQ(presses.lastFailure(), "");
    Step();
    EXPECT_NE(presses.lastFailure().find("no object"), std::string::npos);
    SceneManager::LoadScene("UiPressDemo");
    // One frame loads the scene, one starts its behaviours, and the third lands the first press.
    // The second queued press needs a frame of its own, hence one click here and two after the
    // next Step.
    Step(3);
    EXPECT_EQ(demoClicks, 1);
    Step();
    EXPECT_TRUE(presses.done());
    EXPECT_EQ(demoClicks, 2);
}

TEST_F(PressByPathTest, PressSaysWhyNot) {
    RegisterDemo(0);
    SceneManager::LoadScene("UiPressDemo");
    // Gives the button its first frame, without which a press would be refused for that reason
    // instead.
    Step(2);
    EXPECT_NE(Press("DemoCanvas/Panel/Nope").reason.find("no object at 'DemoCanvas/Panel/Nope'"), std::string::npos);
    EXPECT_NE(Press("DemoCanvas/Panel").reason.find("nothing to press"), std::string::npos);
    // Switching off the parent is enough to make the button below it inactive.
    FindByPath("DemoCanvas/Panel")->SetActive(false);
    EXPECT_NE(Press("/DemoCanvas/Panel/Play").reason.find("is not active"), std::string::npos);
    FindByPath("DemoCanvas/Panel")->SetActive(true);
    EXPECT_TRUE(Press("/DemoCanvas/Panel/Play").ok);
    EXPECT_EQ(demoClicks, 1);
}

}  // namespace
