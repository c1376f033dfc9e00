/*
 * Loads the main menu from the registered scenes and checks the framework's shared objects
 * afterwards: the menu stack, the screen registry, the popup queue, the loading wheel and the
 * tooltips. The menu controller is created before the load so that the first screen has a stack to
 * go on. The tests reach these objects through static accessors, and one test loads the scene a
 * second time to see which of them are kept and which are new.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/PopupManager.h"
#include "game/menus/framework/TooltipPopup.h"
#include "game/menus/framework/UiManager.h"
#include "tests/support/EngineTest.h"

namespace {

// The main menu as the game's scenes build it, with the run's menu controller.
class MainMenuScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterScenes();
        content::CreateMenuController();
        engine::SceneManager::LoadScene("MainMenu");
        Step();
    }
};

TEST_F(MainMenuScene, HoldsTheRegistryTheQueueTheWheelAndTheTooltip) {
    EXPECT_EQ(MenuController::StackNames(), std::vector<std::string>{"MainMenuScreen"});
    ASSERT_NE(UiManager::instance(), nullptr);
    ASSERT_NE(UiManager::instance()->mainMenu.Get(), nullptr);
    EXPECT_EQ(UiManager::instance()->mainMenu->gameObject().name(), "MainMenuScreen");
    ASSERT_NE(UiManager::GetTooltipPopup(), nullptr);
    std::vector<TooltipType> types;
    for (const auto& t : UiManager::GetTooltipPopup()->tooltips) types.push_back(t->tooltipType);
    // Compares order as well as content: Top first, then Bottom.
    EXPECT_EQ(types, (std::vector<TooltipType>{TooltipType::Top, TooltipType::Bottom}));
    EXPECT_NE(PopupManager::Instance(), nullptr);

    LoadingWheel* wheel = LoadingWheel::instance();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->loadingWheel);
    EXPECT_FALSE(wheel->isActive());
    // Over everything, the loading canvas and the login popup included.
    EXPECT_GT(wheel->GetComponent<engine::Canvas>()->sortingOrder(), 200);
}

TEST_F(MainMenuScene, TheBackKeyLeavesTheMainScreenAndIsLockedWhileTheWheelShows) {
    engine::InputSimulator::PressBack();
    Step(2);
    EXPECT_TRUE(UiManager::instance()->mainMenu->isActive());

    LoadingWheel::ShowInstance();
    // The lock comes with showing the wheel and goes with hiding it, so a press in between must
    // not close the wheel.
    EXPECT_TRUE(MenuController::lockBackButton());
    engine::InputSimulator::PressBack();
    Step(2);
    EXPECT_TRUE(LoadingWheel::instance()->isActive());
    LoadingWheel::HideInstance();
    EXPECT_FALSE(MenuController::lockBackButton());
}

TEST_F(MainMenuScene, ALaterVisitKeepsOneQueueAndTakesItsNewScreens) {
    PopupManager* queue = PopupManager::Instance();
    UiManager* registry = UiManager::instance();
    engine::SceneManager::LoadScene("MainMenu");
    Step(6);
    // The pointers from the first visit are compared as addresses and not followed, because the
    // old registry may be gone with its scene.
    EXPECT_EQ(PopupManager::Instance(), queue);
    EXPECT_EQ(engine::FindObjectsOfType<PopupManager>().size(), 1u);
    EXPECT_NE(UiManager::instance(), registry);
    EXPECT_EQ(MenuController::StackNames(), std::vector<std::string>{"MainMenuScreen"});
    EXPECT_EQ(MenuController::instance()->menuActive().size(), 1u);
}

}  // namespace
