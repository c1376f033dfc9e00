/*
 * Checks that a button's Click() call and a simulated pointer tap respect what a player could
 * really press. Click() returns a result with a reason when it refuses, while the tap goes through
 * InputSimulator and takes effect as frames are stepped; both end in the same onClick listeners,
 * which the tests count. A table varies the state of the button, its canvas group, the raycaster
 * and an overlay. Separate tests cover buttons that cannot be reached, nested buttons and a
 * pointer released elsewhere.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Ways an overlay canvas can relate to the menu. Only Above should block the button; the others
// each remove one thing the overlay needs to take the pointer, or place it underneath.
enum class Cover { None, Above, AboveNoRaycaster, AboveClickThrough, Below, AboveButDisabledCanvas };

// One row of the table. The defaults describe a plain button that works, and rows are filled by
// position, so a new field in the middle would shift the values of the existing rows.
struct ClickCase {
    const char* name;
    bool active = true;
    bool interactable = true;
    float groupAlpha = 1.0f;
    bool groupInteractable = true;
    bool groupBlocks = true;
    bool raycaster = true;
    Cover cover = Cover::None;
    // Click(): whether onClick runs, and a fragment of the reason when it does not.
    bool clicks = true;
    // Matched as a substring. An empty fragment would match any reason, so each row that expects a
    // refusal has to give one.
    const char* reason = "";
    // A real tap at the button's centre (an invisible but raycast-blocking group still takes taps).
    bool tapClicks = true;
};

// GoogleTest finds this by its name and prints the row's name in failures instead of the raw bytes
// of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClickTable : public testing_support::EngineTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTable, ClickAndTapAgree) {
    const ClickCase& c = GetParam();
    Canvas& menu = ui::CreateCanvas("Menu", 0);
    RectTransform& panel = ui::CreateStretched("Panel", menu.transform());
    // The group sits on the panel, the button's parent, so its alpha and flags must reach the
    // button through the hierarchy.
    auto* group = panel.gameObject().AddComponent<CanvasGroup>();
    Button& play = ui::CreateButton("Play", panel, {300.0f, 120.0f});
    int clicks = 0;
    play.onClick.AddListener([&] { ++clicks; });

    play.SetInteractable(c.interactable);
    play.gameObject().SetActive(c.active);
    group->SetAlpha(c.groupAlpha);
    group->SetInteractable(c.groupInteractable);
    group->SetBlocksRaycasts(c.groupBlocks);
    menu.gameObject().GetComponent<GraphicRaycaster>()->SetEnabled(c.raycaster);
    if (c.cover != Cover::None) {
        // The menu has order 0, so 10 puts the overlay in front of it and -5 behind.
        Canvas& top = ui::CreateCanvas("Overlay", c.cover == Cover::Below ? -5 : 10);
        RectTransform& blocker = ui::CreateStretched("Blocker", top.transform());
        // The half-transparent image stretches over the whole overlay, so it lies over the
        // button's centre wherever the layout puts the button.
        blocker.gameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
        // The blocker image is still drawn in front, but with no enabled raycaster on its canvas
        // it must not catch the pointer.
        if (c.cover == Cover::AboveNoRaycaster) top.gameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
        if (c.cover == Cover::AboveClickThrough)
            top.gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
        if (c.cover == Cover::AboveButDisabledCanvas) top.SetEnabled(false);
    }
    Step();

    UiResult result = play.Click();
    EXPECT_EQ(result.ok, c.clicks) << result.reason;
    // A refused Click() must not run the listener at all, and an accepted one must run it exactly
    // once.
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    if (!c.clicks) {
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    }

    // The listener keeps counting into the same variable, so the call above must not be mistaken
    // for the tap.
    clicks = 0;
    InputSimulator::PointerPress(play.rectTransform()->screenCenter());
    InputSimulator::PointerRelease();
    Step(2);
    EXPECT_EQ(clicks, c.tapClicks ? 1 : 0) << "tap";
}

// GroupAlphaZero is the one row where the two results differ: Click() refuses a button nobody can
// see, while a tap still lands. An alpha of 0.05 already counts as visible. HiddenMenu has two
// obstacles, alpha 0 and no raycaster, and expects "invisible", so the alpha has to be reported
// ahead of the raycaster.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ClickTable,
    ::testing::Values(
        ClickCase{"Plain"},
        ClickCase{"Inactive", false, true, 1, true, true, true, Cover::None, false, "is not active", false},
        ClickCase{"NotInteractable", true, false, 1, true, true, true, Cover::None, false, "not interactable", false},
        ClickCase{"GroupAlphaZero", true, true, 0, true, true, true, Cover::None, false, "invisible", true},
        ClickCase{"GroupAlphaFaint", true, true, 0.05f, true, true, true, Cover::None, true, "", true},
        ClickCase{"GroupNotInteractable", true, true, 1, false, true, true, Cover::None, false, "canvas group", false},
        ClickCase{"GroupClickThrough", true, true, 1, true, false, true, Cover::None, false, "lets the pointer", false},
        ClickCase{"RaycasterOff", true, true, 1, true, true, false, Cover::None, false, "without an enabled raycaster",
                  false},
        ClickCase{"Covered", true, true, 1, true, true, true, Cover::Above, false, "covered by 'Overlay/Blocker'", false},
        ClickCase{"CoverWithoutRaycaster", true, true, 1, true, true, true, Cover::AboveNoRaycaster, true, "", true},
        ClickCase{"CoverClickThrough", true, true, 1, true, true, true, Cover::AboveClickThrough, true, "", true},
        ClickCase{"CoverBelow", true, true, 1, true, true, true, Cover::Below, true, "", true},
        ClickCase{"CoverOnDisabledCanvas", true, true, 1, true, true, true, Cover::AboveButDisabledCanvas, true, "",
                  true},
        // The hidden menu of the menu framework: alpha 0 and raycaster off.
        ClickCase{"HiddenMenu", true, true, 0, true, true, false, Cover::None, false, "invisible", false}),
    testing_support::CaseName());

class ClickTest : public testing_support::EngineTest {};

TEST_F(ClickTest, DestroyedDisabledAndOffCanvasButtonsSayWhy) {
    Canvas& menu = ui::CreateCanvas("Menu");
    Button& off = ui::CreateButton("Off", menu.transform());
    // This disables the button component while its object stays active, a different refusal from
    // the "is not active" one in the table.
    off.SetEnabled(false);
    EXPECT_NE(off.Click().reason.find("is disabled"), std::string::npos);
    off.gameObject().SetActive(false);

    // Created without a parent canvas. It gets an image as well, so that a missing graphic cannot
    // be the reason for the refusal.
    GameObject& loose = GameObject::Create("Loose", std::make_unique<RectTransform>());
    loose.AddComponent<Image>();
    auto* b = loose.AddComponent<Button>();
    EXPECT_NE(b->Click().reason.find("not on a canvas"), std::string::npos);

    Button& far = ui::CreateButton("Far", menu.transform());
    far.rectTransform()->SetAnchoredPosition({5000.0f, 0.0f});
    EXPECT_NE(far.Click().reason.find("off the screen"), std::string::npos);

    // A button with no graphic of its own is reached through a child image.
    RectTransform& bare = ui::CreateRect("Bare", menu.transform());
    auto* bareButton = bare.gameObject().AddComponent<Button>();
    EXPECT_NE(bareButton->Click().reason.find("no raycast target"), std::string::npos);
    // The image has no click handler of its own, so a hit on it counts for the button above it in
    // the hierarchy.
    ui::CreateImage("Face", bare).SetRaycastTarget(true);
    EXPECT_TRUE(bareButton->Click().ok);
}

TEST_F(ClickTest, ChildWithItsOwnClickHandlerCoversTheButton) {
    Canvas& menu = ui::CreateCanvas("Menu");
    Button& outer = ui::CreateButton("Outer", menu.transform(), {400, 400});
    Button& inner = ui::CreateButton("Inner", outer.transform(), {400, 400});
    int outerClicks = 0, innerClicks = 0;
    outer.onClick.AddListener([&] { ++outerClicks; });
    inner.onClick.AddListener([&] { ++innerClicks; });
    // Both buttons are 400 by 400 and share a centre, so the inner one hides the outer completely.
    // Being a child does not help: with its own click handler it counts as a cover, unlike a plain
    // child image.
    EXPECT_NE(outer.Click().reason.find("covered by 'Menu/Outer/Inner'"), std::string::npos);
    EXPECT_TRUE(inner.Click().ok);
    // A non-interactable inner button still takes the tap and swallows it.
    inner.SetInteractable(false);
    InputSimulator::PointerPress(outer.rectTransform()->screenCenter());
    InputSimulator::PointerRelease();
    Step(2);
    EXPECT_EQ(outerClicks, 0);
    // The single click comes from inner.Click() above; the tap adds none, neither here nor on the
    // outer button.
    EXPECT_EQ(innerClicks, 1);
}

TEST_F(ClickTest, TapLandsOnlyWhenReleasedOverThePressedButton) {
    Canvas& menu = ui::CreateCanvas("Menu");
    Button& a = ui::CreateButton("A", menu.transform(), {200, 100});
    Button& b = ui::CreateButton("B", menu.transform(), {200, 100});
    // Moved by 300 with a height of 100, B cannot overlap A, so the pointer is over just one of
    // them at a time.
    b.rectTransform()->SetAnchoredPosition({0, 300});
    int aClicks = 0, bClicks = 0;
    a.onClick.AddListener([&] { ++aClicks; });
    b.onClick.AddListener([&] { ++bClicks; });

    InputSimulator::PointerPress(a.rectTransform()->screenCenter());
    // A frame runs after each pointer event so that press, move and release are handled as
    // separate steps of one drag.
    Step();
    InputSimulator::PointerMove(b.rectTransform()->screenCenter());
    Step();
    InputSimulator::PointerRelease();
    Step();
    // The sum covers both mistakes: a click for the button that was pressed and one for the button
    // under the release.
    EXPECT_EQ(aClicks + bClicks, 0);

    // A full press and release on B shows that the abandoned drag left nothing behind that blocks
    // the next tap, and that B's earlier zero was not due to a button that cannot be clicked.
    InputSimulator::PointerPress(b.rectTransform()->screenCenter());
    Step();
    InputSimulator::PointerRelease();
    Step();
    EXPECT_EQ(bClicks, 1);
}

}  // namespace
