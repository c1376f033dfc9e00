// The main menu's small widgets: tab groups, the two-button switch, the bike turntable and
// the pixel-true orthographic camera.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/menus/framework/ButtonOnOff.h"
#include "game/menus/framework/CameraSizeFitToScreen.h"
#include "game/menus/framework/RotateBikeInMenu.h"
#include "game/menus/framework/SelectableMenu.h"
#include "game/menus/framework/SelectableMenuController.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

// ---- tab groups

class TabsTest : public testing_support::EngineTest {
protected:
    // A group of three pages; `fromStart` marks the pages selected when the group shows.
    void MakeGroup(std::vector<bool> fromStart) {
        // The scope holds back the creation hooks until the whole group is wired, so they find the
        // controller, the page list and the marks already set.
        engine::Engine::ConstructionScope scope(engine());
        engine::GameObject& root = engine::GameObject::Create("Tabs");
        group = root.AddComponent<SelectableMenuController>();
        for (std::size_t i = 0; i < fromStart.size(); ++i) {
            engine::Canvas& page = engine::ui::CreateCanvas("Page" + std::to_string(i));
            page.transform().SetParent(&root.transform(), false);
            page.gameObject().AddComponent<engine::GraphicRaycaster>();
            page.gameObject().AddComponent<engine::CanvasGroup>();
            auto* menu = page.gameObject().AddComponent<SelectableMenu>();
            // The vector's index is the page's number, so {false, true, true} marks pages 1 and 2.
            menu->isSelectedFromStart = fromStart[i];
            menu->controller = engine::Handle<SelectableMenuController>(group);
            engine::GameObject& look = engine::GameObject::Create("Selected");
            look.transform().SetParent(&page.transform(), false);
            menu->selectedButtonObject = engine::Handle<engine::GameObject>(&look);
            pages.push_back(menu);
            group->selectableMenus.emplace_back(menu);
        }
    }
    // A page shows its selection in three places: the look object, the raycaster and the canvas
    // group's alpha. The helper checks that they agree before it returns one of them, so every
    // test that reads a selection also fails on a half-switched page.
    bool Selected(int i) const {
        const SelectableMenu& p = *pages[i];
        const bool look = p.selectedButtonObject->activeSelf();
        const bool raycaster = p.graphicsRaycaster->enabled();
        const float alpha = p.canvasGroup->alpha();
        EXPECT_EQ(look, raycaster) << "page " << i;
        EXPECT_EQ(alpha, look ? 1.0f : 0.0f) << "page " << i;
        return look;
    }
    // Reads exactly pages 0 to 2, so a test that calls this must have made a group of at least
    // three pages.
    std::vector<bool> SelectedPages() const { return {Selected(0), Selected(1), Selected(2)}; }

    SelectableMenuController* group = nullptr;
    std::vector<SelectableMenu*> pages;
};

// Two pages are marked on purpose: page 1 must win over page 2 because it comes first in the list,
// and before Show neither mark has any effect.
TEST_F(TabsTest, EveryPageStartsUnselectedAndShowSelectsTheFirstMarkedPage) {
    MakeGroup({false, true, true});
    EXPECT_EQ(SelectedPages(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->currentSelected.Get(), nullptr);
    group->Show();
    EXPECT_EQ(SelectedPages(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->currentSelected.Get(), pages[1]);
}

// Without a mark Show leaves the group empty instead of falling back to page 0, and a later click
// still selects normally.
TEST_F(TabsTest, WithNoPageMarkedNothingIsSelectedUntilATabIsClicked) {
    MakeGroup({false, false, false});
    group->Show();
    EXPECT_EQ(SelectedPages(), (std::vector<bool>{false, false, false}));
    pages[2]->SelectMenu();
    EXPECT_EQ(SelectedPages(), (std::vector<bool>{false, false, true}));
}

// Page 0 is selected by Show and pages 1 and 2 by clicks, so the hand-over is checked both from a
// start page and from a clicked page.
TEST_F(TabsTest, SelectingATabHidesThePageSelectedBeforeAndHideUnselectsAll) {
    MakeGroup({true, false, false});
    group->Show();
    pages[1]->SelectMenu();
    EXPECT_EQ(SelectedPages(), (std::vector<bool>{false, true, false}));
    pages[2]->SelectMenu();
    EXPECT_EQ(SelectedPages(), (std::vector<bool>{false, false, true}));
    group->Hide();
    EXPECT_EQ(SelectedPages(), (std::vector<bool>{false, false, false}));
}

// ---- the two-button switch

class SwitchTest : public testing_support::EngineTest {
protected:
    // The start state and both buttons are set inside the scope, because the creation hooks use
    // them to decide which button can be pressed.
    ButtonOnOff& Make(ButtonOnOff::StartState state) {
        engine::Engine::ConstructionScope scope(engine());
        engine::Canvas& canvas = engine::ui::CreateCanvas("Switch");
        auto* on = &engine::ui::CreateButton("On", canvas.transform());
        auto* off = &engine::ui::CreateButton("Off", canvas.transform());
        auto* sw = canvas.gameObject().AddComponent<ButtonOnOff>();
        sw->state = state;
        sw->buttonOn = engine::Handle<engine::Button>(on);
        sw->buttonOff = engine::Handle<engine::Button>(off);
        // Both listeners append to one list, so a test sees the order of the events as well as
        // their number.
        sw->buttonOnEvent.AddListener([this] { raised.push_back("on"); });
        sw->buttonOffEvent.AddListener([this] { raised.push_back("off"); });
        return *sw;
    }
    std::vector<std::string> raised;
};

// The event is named after the state being entered: a click while On raises "off" and makes the
// state Off, and the next click raises "on". The one button that can be pressed is the one of the
// current state.
TEST_F(SwitchTest, FromOnTheFirstClickRaisesTheOffEventAndLeavesOnlyTheOffButton) {
    ButtonOnOff& sw = Make(ButtonOnOff::StartState::On);
    EXPECT_TRUE(sw.buttonOn->interactable());
    EXPECT_FALSE(sw.buttonOff->interactable());
    sw.OnButtonClick();
    EXPECT_EQ(raised, std::vector<std::string>{"off"});
    EXPECT_EQ(sw.state, ButtonOnOff::StartState::Off);
    EXPECT_FALSE(sw.buttonOn->interactable());
    EXPECT_TRUE(sw.buttonOff->interactable());
    sw.OnButtonClick();
    EXPECT_EQ(raised, (std::vector<std::string>{"off", "on"}));
    EXPECT_TRUE(sw.buttonOn->interactable());
}

// Checks the buttons before any click, so the start state alone must have set them, the reverse of
// a switch that starts On.
TEST_F(SwitchTest, FromOffOnlyTheOffButtonCanBePressedAtCreation) {
    ButtonOnOff& sw = Make(ButtonOnOff::StartState::Off);
    EXPECT_FALSE(sw.buttonOn->interactable());
    EXPECT_TRUE(sw.buttonOff->interactable());
}

// ---- the turntable

// The yaw in -180..180 degrees.
float SignedYaw(const engine::Transform& t) {
    // The engine's yaw is compared here around zero, where a small turn back reads as nearly a
    // full circle: 350 becomes -10, while 180 stays 180.
    float y = t.eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

class TurntableTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Engine::ConstructionScope scope(engine());
        engine::GameObject& platform = engine::GameObject::Create("Platform");
        turntable = platform.AddComponent<RotateBikeInMenu>();
        turntable->platform = engine::Handle<engine::Transform>(&platform.transform());
        // At this high speed the platform reaches its destination well within the 60 frames the
        // tests wait. The click test lowers it to catch the turn midway.
        turntable->speed = 30.0f;
        // The pointer is put at the drag's starting point and a frame is run before any drag, so
        // that the first movement is measured from x = 400 and not from wherever the pointer was.
        engine::InputSimulator::PointerMove({400.0f, 300.0f});
        Step();
    }
    engine::Transform& platform() { return *turntable->platform; }
    // Drags `pixels` to the right over `frames` frames.
    void Drag(float pixels, int frames) {
        // The pointer moves in equal parts, one a frame: 100 pixels over 10 frames goes to 410,
        // 420 and so on up to 500. The frame count must be at least 1 for the pointer to move at
        // all.
        turntable->OnBeginDrag();
        for (int i = 1; i <= frames; ++i) {
            engine::InputSimulator::PointerMove({400.0f + pixels * static_cast<float>(i) / frames, 300.0f});
            Step();
        }
        turntable->OnEndDrag();
    }
    RotateBikeInMenu* turntable = nullptr;
};

// 100 pixels times the rate of 0.1 is 10 degrees. Dragging right lowers the yaw, so the
// destination is -10 while the recorded difference stays +10. The 60 extra frames let the platform
// catch up with its destination.
TEST_F(TurntableTest, ADragOfAHundredPixelsAtTheDefaultRateTurnsTenDegreesBack) {
    EXPECT_FLOAT_EQ(turntable->posMultiplier, 0.1f);
    EXPECT_FLOAT_EQ(turntable->destinationRot.y, 0.0f);
    Drag(100.0f, 10);
    EXPECT_NEAR(turntable->destinationRot.y, -10.0f, 1e-3f);
    EXPECT_NEAR(turntable->difference, 10.0f, 1e-3f);
    Step(60);
    EXPECT_NEAR(SignedYaw(platform()), -10.0f, 0.05f);
}

// The drag is still taken in at time scale 0, and just the platform's turning waits: once time
// runs again it reaches -10 without a new drag.
TEST_F(TurntableTest, StandsStillWhileTheTimeScaleIsZero) {
    engine::Time::SetTimeScale(0.0f);
    Drag(100.0f, 10);
    Step(30);
    EXPECT_NEAR(SignedYaw(platform()), 0.0f, 1e-4f);
    engine::Time::SetTimeScale(1.0f);
    Step(60);
    EXPECT_NEAR(SignedYaw(platform()), -10.0f, 0.05f);
}

TEST_F(TurntableTest, AClickStopsTheTurnWhereItIs) {
    // The drag asks for 300 * 0.1 = 30 degrees, and the low speed leaves the platform on its way
    // after three more frames.
    turntable->speed = 2.0f;
    Drag(300.0f, 5);
    Step(3);
    const float midway = SignedYaw(platform());
    // These bounds prove that the turn has begun and is not yet finished. Without them the test
    // would also pass on a platform that had not moved or had already arrived.
    ASSERT_LT(midway, -1.0f);
    ASSERT_GT(midway, -29.0f);
    turntable->OnClick();
    Step(60);
    EXPECT_NEAR(SignedYaw(platform()), midway, 0.05f);
}

TEST_F(TurntableTest, StartsFromThePlatformsYaw) {
    RotateBikeInMenu* other = nullptr;
    {
        // The inner block ends the scope, which lets the creation hooks run before the first
        // expectation. The yaw is set before that, so the hooks can read it as the starting
        // destination.
        engine::Engine::ConstructionScope scope(engine());
        engine::GameObject& turned = engine::GameObject::Create("Turned");
        turned.transform().SetEulerAngles({0.0f, 250.0f, 0.0f});
        other = turned.AddComponent<RotateBikeInMenu>();
        other->platform = engine::Handle<engine::Transform>(&turned.transform());
    }
    EXPECT_NEAR(other->destinationRot.y, 250.0f, 1e-3f);
    // Thirty frames without a drag must leave the platform at 250, which shows that it does not
    // swing towards 0 first.
    Step(30);
    EXPECT_NEAR(other->platform->eulerAngles().y, 250.0f, 1e-3f);
}

// ---- the pixel-true camera

class FitToScreenTest : public testing_support::EngineTest {};

// An orthographic size is half the height of the view, so 720 / 2 = 360 makes one world unit one
// pixel. The second resolution is taller than wide and gives 1000 / 2 = 500, which shows that the
// width plays no part and that a change of resolution is followed.
TEST_F(FitToScreenTest, HalfTheScreenHeightInPixels) {
    engine::Screen::SetResolution(1280, 720);
    engine::GameObject& object = engine::GameObject::Create("RevealCamera");
    auto* camera = object.AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    object.AddComponent<CameraSizeFitToScreen>()->cam = engine::Handle<engine::Camera>(camera);
    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 360.0f);
    engine::Screen::SetResolution(800, 1000);
    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 500.0f);
}

}  // namespace
