// The scene "MainMenu" as the game ships it: every listed path, the doors still closed, the
// bike turning under a drag across the preview.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/MainMenuPaths.h"
#include "content/scenes/MenuScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFind.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "game/duel/ChampionshipMenuController.h"
#include "game/menus/framework/Indicator.h"
#include "game/menus/framework/IndicatorsController.h"
#include "game/menus/framework/MainMenuController.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/RotateBikeInMenu.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/framework/UnlockChampionshipItem.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

namespace paths = content::mainmenu;

// Loads the menu with neither profile nor content set by the fixture, so tests that need data set
// it themselves and load the scene again.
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
// GoogleTest finds this function through the namespace of PathCase, so it has to stay beside the
// type. A failing case then prints its path instead of the bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path.path; }

// Turns each listed path into one test case, so an entry added to the list is tested without a
// change here.
std::vector<PathCase> PathCases() {
    std::vector<PathCase> cases;
    for (const paths::MenuPath& p : paths::Paths()) cases.push_back({p, p.path});
    return cases;
}

class MainMenuPath : public MainMenuContent, public testing::WithParamInterface<PathCase> {};

// Each case runs the fixture again and sees a freshly loaded menu. activeInHierarchy counts the
// parents too: an object that is itself active under an inactive parent has to be listed as
// inactive at start.
TEST_P(MainMenuPath, IsThereAndActiveOnlyWhenItsScreenExists) {
    engine::GameObject* object = engine::FindByPath(GetParam().path.path);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->activeInHierarchy(), GetParam().path.activeAtStart);
}

INSTANTIATE_TEST_SUITE_P(Listed, MainMenuPath, testing::ValuesIn(PathCases()), testing_support::CaseName());

TEST_F(MainMenuContent, FourDoorsCarryAnIndicatorWhichTheIndicatorsDecide) {
    IndicatorsController* indicators = UiManager::GetIndicators();
    ASSERT_NE(indicators, nullptr);
    // Pairs each door with the indicator expected on it, so an indicator wired to the wrong door
    // fails and not only a missing one.
    const std::vector<std::pair<const char*, Indicator*>> marked = {
        {paths::kGarageButton, indicators->partsIndicator.Get()},
        {paths::kShopButton, indicators->specialPackIndicator.Get()},
        {paths::kDailyButton, indicators->dailyIndicator.Get()},
        {paths::kSettingsButton, indicators->settingsIndicator.Get()}};
    for (const auto& [door, indicator] : marked) {
        // The dot is a child of the door, found by adding a slash and the indicator's name to the
        // door's path.
        engine::GameObject* dot = engine::FindByPath(std::string(door) + "/" + paths::kIndicatorName);
        ASSERT_NE(dot, nullptr) << door;
        ASSERT_NE(indicator, nullptr) << door;
        EXPECT_EQ(indicator->indicatorGo.Get(), dot) << door;
    }
    // No profile here: the parts and the daily reward show nothing; a player who has not
    // linked a provider gets the settings reminder of the day.
    EXPECT_FALSE(indicators->partsIndicator->indicatorGo->activeSelf());
    // The parent's state plays no part in activeSelf, so this reads what the indicator itself
    // decided.
    EXPECT_FALSE(indicators->dailyIndicator->indicatorGo->activeSelf());
    EXPECT_TRUE(indicators->settingsIndicator->indicatorGo->activeSelf());
    for (const char* door : {paths::kCratesButton, paths::kDivisionsButton, paths::kStreakButton})
        EXPECT_EQ(engine::FindByPath(std::string(door) + "/" + paths::kIndicatorName), nullptr) << door;
}

TEST_F(MainMenuContent, ChampionshipRowsCarryTheirUnlockAnimation) {
    // The fixture has already loaded the menu without these tables, so content and profile are set
    // first and the scene is loaded a second time below.
    Content::data = std::make_shared<ContentData>();
    auto tables = std::make_shared<ChampionshipData>();
    // The lists run in parallel, one position per championship: position 1 has id 1, bet 100, win
    // 180, unlock at 300 rank points and track 1. A new championship needs an entry in each of
    // them.
    tables->championshipID = {0, 1};
    tables->betValue = {0, 100};
    tables->softWin = {50, 180};
    tables->rankPointsWin = {20, 25};
    tables->rankPointsLose = {-10, -12};
    tables->rankPointsUnlock = {0, 300};
    tables->rankPointsLimit = {300, 800};
    tables->tracksID = {TrackId{{0}}, TrackId{{1}}};
    Content::data->championshipData = tables;
    auto profile = std::make_shared<PrefsData>();
    // Makes championship 1 the highest one reached, which is the row expected to animate.
    profile->maxChampionship = 1;
    QEL::Firebase::Prefs::Init(profile);
    engine::SceneManager::LoadScene("MainMenu");
    Step(2);
    UiManager::GetChampionshipController()->menu->Show();
    // Gives the opened menu 60 steps to play the unlock before the animator logs and locks are
    // read.
    Step(60);
    for (int id : {0, 1}) {
        engine::GameObject* row = engine::FindByPath(paths::ChampionshipRow(id));
        ASSERT_NE(row, nullptr) << id;
        ASSERT_NE(row->GetComponent<UnlockChampionshipItem>(), nullptr) << id;
        int triggers = 0;
        // The log keeps other kinds of entries as well, so only SetTrigger is counted. Row 0 has
        // to end at 0 and row 1 at exactly 1, which also rules out a repeated animation.
        for (const auto& e : row->GetComponent<engine::Animator>()->log())
            if (e.kind == engine::AnimatorLogEntry::Kind::SetTrigger) ++triggers;
        // The first championship never animates; the one just reached does, once.
        EXPECT_EQ(triggers, id == 1 ? 1 : 0) << id;
        // Neither row may still show its lock, whether it animated or not.
        EXPECT_FALSE(engine::FindByPath(paths::ChampionshipRow(id) + "/UnlockLock")->activeSelf()) << id;
    }
    // The content is static and would otherwise stay set for the tests that run after this one.
    Content::data.reset();
}

TEST_F(MainMenuContent, TheRegistryKnowsTheControllerWhichHoldsTheMainCanvas) {
    MainMenuController* controller = UiManager::GetMainMenuController();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->mainCanvas.Get(), nullptr);
    // Checks the name of the canvas object, since any other canvas would also pass the null check
    // above.
    EXPECT_EQ(controller->mainCanvas->gameObject().name(), paths::kScreen);
}

TEST_F(MainMenuContent, ADragAcrossThePreviewTurnsTheBikeAndATapStopsIt) {
    auto* turntable = engine::FindByPath(paths::kBikePlatform)->GetComponent<RotateBikeInMenu>();
    ASSERT_NE(turntable, nullptr);
    // The target angle is noted before the drag, so the checks below measure the change and not an
    // absolute angle.
    const float start = turntable->destinationRot.y;
    // Brings the layout up to date before the centre is read, so the press lands on the preview
    // where it really is.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vector2 centre =
        dynamic_cast<engine::RectTransform&>(engine::FindByPath(paths::kBikePreview)->transform())
            .screenCenter();
    engine::InputSimulator::PointerPress(centre);
    Step();
    // Ten moves of 10 units each, with a step after each one so that the drag is handled piece by
    // piece. The pointer ends 100 units to the right of where it was pressed.
    for (int i = 1; i <= 10; ++i) {
        engine::InputSimulator::PointerMove({centre.x + 10.0f * static_cast<float>(i), centre.y});
        Step();
    }
    engine::InputSimulator::PointerRelease();
    Step();
    // The 100 units to the right lower the target by 10 degrees, a tenth of a degree per unit.
    EXPECT_NEAR(turntable->destinationRot.y, start - 10.0f, 0.2f);
    EXPECT_FALSE(turntable->isDragging);
    // destinationRot is only the target; the platform itself gets 120 steps to reach it and a
    // wider tolerance, 0.5 instead of 0.2.
    Step(120);
    EXPECT_NEAR(turntable->platform->eulerAngles().y, start - 10.0f, 0.5f);
}

}  // namespace
