/*
 * Checks that a tap on an object's collider raises its click event and that a UI graphic in front
 * takes the tap away. The fixture places a box in the middle of the camera's view and counts the
 * events. The tests reach it in two ways, by a simulated pointer at the screen's centre and by
 * pressing the object by name, and both must agree.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFind.h"
#include "game/menus/framework/OnClickDetection.h"
#include "tests/support/EngineTest.h"

namespace {

// A bike on a turntable in front of the main camera, clickable.
class OnClickDetectionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        engine::GameObject& bike = engine::GameObject::Create("Bike");
        // With the camera left where it is created, a ray through the screen's centre meets the
        // box, which is why Tap aims there.
        bike.transform().SetPosition({0, 0, 6});
        bike.AddComponent<engine::BoxCollider>()->SetSize({2, 1, 1});
        detection = bike.AddComponent<OnClickDetection>();
        detection->OnClick.AddListener([this] { ++clicks; });
        Step();
    }
    void Tap() {
        engine::InputSimulator::PointerPress(
            {engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
        engine::InputSimulator::PointerRelease();
        Step(3);
    }
    OnClickDetection* detection = nullptr;
    int clicks = 0;
};

TEST_F(OnClickDetectionTest, ATapOnTheColliderRaisesOnClick) {
    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine::Press("Bike").ok);
    EXPECT_EQ(clicks, 2);
}

TEST_F(OnClickDetectionTest, ATapUnderAUiGraphicDoesNot) {
    engine::Canvas& canvas = engine::ui::CreateCanvas("Menu");
    // The panel is stretched over the canvas, so it covers the point Tap uses.
    engine::ui::CreateStretched("Panel", canvas.transform()).gameObject().AddComponent<engine::Image>();
    Step();
    Tap();
    // The press by name is refused as well, so it respects what covers the object just as a real
    // tap does.
    EXPECT_FALSE(engine::Press("Bike").ok);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
