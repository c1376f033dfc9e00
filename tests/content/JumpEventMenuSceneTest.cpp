/*
 * Builds the event menu by itself in a small scene and checks its wiring, then the crate labels it
 * lays over the marks on the road. The fixture registers the prefabs and scenes, loads the shipped
 * difficulties and finds the menu after one step. The second test sets the received crates, the
 * personal best and the chosen difficulty before it calls Show, and then compares the labels'
 * canvas positions and the marks' places in the camera's view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/prefabs/BikePrefab.h"
#include "content/scenes/JumpEventMenu.h"
#include "content/scenes/JumpEventScene.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventLongestJumpMenu.h"
#include "game/duel/jumpevent/JumpCrateReward.h"
#include "game/duel/jumpevent/JumpEventPersonalBest.h"
#include "game/duel/jumpevent/JumpEventPersonalBestUI.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StockProfile.h"

namespace {

constexpr const char* kMenuScene = "JumpEventMenuOnly";

// The event menu as the main menu holds it, on the shipped difficulties.
class JumpEventMenuScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QEL::Firebase::Prefs::data = testing_support::StockProfile();
        content::RegisterPrefabs();
        content::RegisterJumpEventScene();
        // The builder runs when the scene is loaded below, so the prefabs and the difficulties
        // have to be in place by then.
        engine::SceneManager::RegisterScene(kMenuScene, [](engine::Scene&) {
            engine::GameObject::Create("MenuController").AddComponent<MenuController>();
            content::CreateJumpEventMenu();
        });
        FbRemoteConfig::longestJumpDifficultiesConfig = *AssetLoader::Load<LongestJumpDifficultiesConfig>(
            "RemoteDefaults/event_longest_jump_difficulties");
        engine::SceneManager::LoadScene(kMenuScene);
        Step(1);
        // A failed search leaves null without a report, which is why each test asserts the pointer
        // first.
        menu = engine::FindObjectOfType<EventLongestJumpMenu>();
    }
    // The entry that index 0 stands for. The reference points into the static configuration and
    // holds only until that is assigned again.
    const LongestJumpDifficulty& Easy() const {
        return FbRemoteConfig::longestJumpDifficultiesConfig.difficulties.front();
    }
    EventLongestJumpMenu* menu = nullptr;
};

TEST_F(JumpEventMenuScene, IsWiredToTheRoadTheControllerAndItsWidgets) {
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->menuBase && menu->mainController && menu->marksController && menu->topReward &&
                menu->personalBestLineController && menu->difficultyText && menu->freeAttemptText &&
                menu->buyOneAttemptText && menu->buyFewAttemptsText && menu->buttonEnterEvent &&
                menu->buttonBuyOne && menu->buttonBuyFew && menu->buttonShowEventbike &&
                menu->crateRewardsContent && menu->crateRewardTemplate && menu->eventPreset);
    EXPECT_EQ(menu->statBars.size(), 5u);
    EXPECT_FALSE(menu->menuBase->isActive()) << "hidden until a difficulty opens it";
    ASSERT_TRUE(menu->mainController->mapsData);
    // Follows the id from the difficulties through the map table to the scene name, so the
    // configuration and the ride's scene can't drift apart.
    const MapData* map =
        menu->mainController->mapsData->GetMap(FbRemoteConfig::longestJumpDifficultiesConfig.map_id);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->sceneName, content::kJumpEventScene);
    EXPECT_NE(engine::GameObject::Find("StartJumpPos"), nullptr);
    auto* best = engine::FindObjectOfType<JumpEventPersonalBest>();
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(best->personalBestLine && best->personalBestUi && best->jumpEventRewardsMarks && best->cam);
}

// The labels of the crates still to win land on the canvas, over their marks on the road.
TEST_F(JumpEventMenuScene, TheCratesStillToWinShowTheirLabelsOnTheCanvasOverTheirMarks) {
    ASSERT_NE(menu, nullptr);
    // One flag per crate: only the second, index 1, is already won, which leaves three to show.
    QEL::Firebase::Prefs::data->jumpEventBoxesReceived = {0, 1, 0, 0};
    // The second argument is the difficulty's index, the same 0 that Show gets; the personal best
    // line and its widget are expected to be visible below.
    EventJumpQteController::SetPersonalBest(17.25f, 0);
    EventLongestJumpController::currentDifficultyId = 0;
    menu->Show(Easy(), 0);
    engine::Camera* camera = engine::FindObjectOfType<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->enabled()) << "the background is drawn while the menu shows";
    // Positions are read after 300 steps rather than at once, so that anything still moving has
    // time to settle.
    Step(300);
    ASSERT_EQ(menu->crateRewards.size(), 4u);
    JumpEventRewardsMarks& marks = *menu->marksController;
    // Four labels exist, but there are marks only for the crates not yet received: 4 - 1 = 3.
    EXPECT_EQ(marks.marks.size(), 3u);
    const engine::Rect canvas = menu->crateRewards[0]->mainCanvas->rect();
    for (std::size_t k = 0; k < 4; ++k) {
        JumpCrateReward& label = *menu->crateRewards[k];
        const bool open = k != 1;
        EXPECT_EQ(label.Root()->gameObject().activeSelf(), open) << k;
        if (!open) continue;
        // The limits take the position as an offset from the canvas centre: on a canvas 1920 wide,
        // x has to lie between -960 and 960.
        const engine::Vector2 at = label.Root()->anchoredPosition();
        EXPECT_LT(std::abs(at.x), canvas.width / 2) << "label " << k << " on the canvas";
        EXPECT_LT(std::abs(at.y), canvas.height / 2) << "label " << k << " on the canvas";
        EXPECT_EQ(label.crateName->localizationParams.front(), std::to_string(Easy().distances[k]));
        // Marks are asked for by crate number and not by their place among the marks, so k = 3 is
        // valid although there are only three. In the viewport y runs from 0 to 1 over the picture
        // and z is the depth; a point behind the camera could still have y in range, hence the
        // check on z.
        const engine::Vector3 viewport =
            camera->WorldToViewportPoint(marks.GetMarkTransform(static_cast<int>(k))->position());
        EXPECT_GT(viewport.z, 0.0f) << "mark " << k << " in front of the camera";
        EXPECT_GT(viewport.y, 0.0f) << "mark " << k << " in view";
        EXPECT_LT(viewport.y, 1.0f) << "mark " << k << " in view";
    }
    // The true argument includes inactive objects, so a hidden widget fails on the activeSelf
    // check below and not as a missing one.
    auto* bestUi = engine::FindObjectOfType<JumpEventPersonalBestUI>(true);
    ASSERT_NE(bestUi, nullptr);
    EXPECT_TRUE(bestUi->gameObject().activeSelf());
    EXPECT_TRUE(engine::FindObjectOfType<JumpEventPersonalBest>()->personalBestLine->activeSelf());
    menu->menuBase->Hide();
    Step(1);
    EXPECT_FALSE(camera->enabled());
}

}  // namespace
