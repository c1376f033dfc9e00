/*
 * Tests the popup's toggle against the stored preference, whose sense is the opposite: a ticked
 * toggle goes with "False", meaning that the tutorial is not to be shown. Build wires a canvas, a
 * toggle and the popup, and each test then steps one frame before it relies on the link between
 * them. The tests cover the first display, clicks, and a toggle that outlives its popup.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/duel/jumpevent/EventTutorialPopup.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

constexpr const char* kKey = "jumpEventTutorial";

struct CreationCase {
    const char* name;
    // No value leaves the key unwritten; the test then expects it to be absent afterwards too.
    std::optional<std::string> stored;
    bool ticked;
};
void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }

class EventTutorialPopupTest : public testing_support::EngineTest {
protected:
    engine::Toggle& Build() {
        // The popup's hooks wait for the end of this scope, so tutorialToggle is set before they
        // run.
        engine::Engine::ConstructionScope scope(engine());
        engine::Canvas& canvas = engine::ui::CreateCanvas("JumpEventTutorialPopup");
        engine::Image& box = engine::ui::CreateImage("DontShowToggle", canvas.transform());
        auto* toggle = box.gameObject().AddComponent<engine::Toggle>();
        popup = canvas.gameObject().AddComponent<EventTutorialPopup>();
        popup->tutorialToggle = engine::Handle<engine::Toggle>(toggle);
        return *toggle;
    }
    EventTutorialPopup* popup = nullptr;
};

class TutorialToggleAtCreation : public EventTutorialPopupTest,
                                 public testing::WithParamInterface<CreationCase> {};

// The toggle shows the stored choice, and showing it stores nothing.
TEST_P(TutorialToggleAtCreation, ShowsTheStoredChoiceWithoutStoringIt) {
    const CreationCase& c = GetParam();
    if (c.stored) engine::Preferences::SetString(kKey, *c.stored);
    int changes = 0;
    engine::Toggle& toggle = Build();
    // Added before the frame runs, so a change event raised during it is counted.
    toggle.onValueChanged.AddListener([&](bool) { ++changes; });
    Step(1);
    EXPECT_EQ(toggle.isOn(), c.ticked);
    EXPECT_EQ(changes, 0) << "set without its change event";
    EXPECT_EQ(engine::Preferences::HasKey(kKey), c.stored.has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialToggleAtCreation,
                         testing::Values(CreationCase{"fresh install", std::nullopt, false},
                                         CreationCase{"turned off", "False", true},
                                         CreationCase{"turned back on", "True", false}),
                         testing_support::CaseName{});

TEST_F(EventTutorialPopupTest, EachChangeOfTheToggleIsStoredAtOnce) {
    engine::Toggle& toggle = Build();
    Step(1);
    // No frame passes between a click and its checks, so the value has to be stored within the
    // click itself.
    ASSERT_TRUE(toggle.Click().ok);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FALSE(EventTutorialPopup::canShowTutorial());
    EXPECT_EQ(engine::Preferences::GetString(kKey), "False");
    ASSERT_TRUE(toggle.Click().ok);
    EXPECT_TRUE(EventTutorialPopup::canShowTutorial());
    EXPECT_EQ(engine::Preferences::GetString(kKey), "True");
}

TEST_F(EventTutorialPopupTest, APopupThatHasGoneStoresNoMore) {
    engine::Toggle& toggle = Build();
    Step(1);
    // Only the popup component is destroyed; the toggle stays alive and can still change.
    engine::Destroy(popup);
    Step(1);
    toggle.SetIsOn(true);
    EXPECT_TRUE(EventTutorialPopup::canShowTutorial());
    // A listener left behind would have stored "False" when the toggle was ticked.
    EXPECT_FALSE(engine::Preferences::HasKey(kKey));
}

}  // namespace
