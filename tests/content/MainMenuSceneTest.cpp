// The scene "MainMenu" as the game ships it: every listed path, the doors still closed, the
// bike turning under a drag across the preview.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "content/scenes/MainMenuPaths.h"
#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFind.h"
#include "game/menus/framework/MainMenuController.h"
#include "game/menus/framework/RotateBikeInMenu.h"
#include "game/menus/framework/UiManager.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

namespace paths = content::mainmenu;

class MainMenuContent : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterScenes();
        content::CreateMenuController();
        engine::SceneManager::LoadScene("MainMenu");
        Step(2);
    }
};

struct PathCase {
    paths::MenuPath path;
    std::string name;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path.path; }

std::vector<PathCase> PathCases() {
    std::vector<PathCase> cases;
    for (const paths::MenuPath& p : paths::Paths()) cases.push_back({p, p.path});
    return cases;
}

class MainMenuPath : public MainMenuContent, public testing::WithParamInterface<PathCase> {};

TEST_P(MainMenuPath, IsThereAndActiveOnlyWhenItsScreenExists) {
    engine::GameObject* object = engine::FindByPath(GetParam().path.path);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->activeInHierarchy(), GetParam().path.activeAtStart);
}

INSTANTIATE_TEST_SUITE_P(Listed, MainMenuPath, testing::ValuesIn(PathCases()), testing_support::CaseName());

TEST_F(MainMenuContent, TheFourDoorsThatCarryAnIndicatorHaveOneHidden) {
    for (const char* door :
         {paths::kGarageButton, paths::kShopButton, paths::kDailyButton, paths::kSettingsButton}) {
        engine::GameObject* dot = engine::FindByPath(std::string(door) + "/" + paths::kIndicatorName);
        ASSERT_NE(dot, nullptr) << door;
        EXPECT_FALSE(dot->activeSelf()) << door;
    }
    for (const char* door : {paths::kCratesButton, paths::kDivisionsButton, paths::kStreakButton})
        EXPECT_EQ(engine::FindByPath(std::string(door) + "/" + paths::kIndicatorName), nullptr) << door;
}

TEST_F(MainMenuContent, TheRegistryKnowsTheControllerWhichHoldsTheMainCanvas) {
    MainMenuController* controller = UiManager::GetMainMenuController();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->mainCanvas.Get(), nullptr);
    EXPECT_EQ(controller->mainCanvas->gameObject().name(), paths::kScreen);
}

TEST_F(MainMenuContent, ADragAcrossThePreviewTurnsTheBikeAndATapStopsIt) {
    auto* turntable = engine::FindByPath(paths::kBikePlatform)->GetComponent<RotateBikeInMenu>();
    ASSERT_NE(turntable, nullptr);
    const float start = turntable->destinationRot.y;
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vector2 centre =
        dynamic_cast<engine::RectTransform&>(engine::FindByPath(paths::kBikePreview)->transform())
            .screenCenter();
    engine::InputSimulator::PointerPress(centre);
    Step();
    for (int i = 1; i <= 10; ++i) {
        engine::InputSimulator::PointerMove({centre.x + 10.0f * static_cast<float>(i), centre.y});
        Step();
    }
    engine::InputSimulator::PointerRelease();
    Step();
    EXPECT_NEAR(turntable->destinationRot.y, start - 10.0f, 0.2f);
    EXPECT_FALSE(turntable->isDragging);
    Step(120);
    EXPECT_NEAR(turntable->platform->eulerAngles().y, start - 10.0f, 0.5f);
}

}  // namespace
