/*
 * Loads the race scene over a map and checks that the overlay's widgets are found at their paths,
 * hold the references they use and start in the right state for a ride alone. SetUp loads the map
 * as the base, adds the race scene to it and runs a few steps so that the objects are ready. The
 * tests then only read: one goes through the wiring, the other checks that the player's card is
 * tied to the bike.
 */
#include <gtest/gtest.h>

#include "content/maps/MapScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFind.h"
#include "game/core/data/Prefs.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/hud/DirtOnScreen.h"
#include "game/ride/hud/InGamePlayerIndicator.h"
#include "game/ride/hud/PlayersIndicatorsController.h"
#include "game/ride/hud/PostProcessController.h"
#include "game/ride/hud/UIController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StockProfile.h"

namespace {

// The race scene over map 0, as a single ride loads it.
class RaceOverlayScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QEL::Firebase::Prefs::data = testing_support::StockProfile();
        content::RegisterScenes();
        ASSERT_TRUE(content::maps::RegisterMapScenes().empty());
        engine::SceneManager::LoadScene("Map_0");
        Step();
        // Additive keeps Map_0 loaded beside Track, so the map has to be loaded first.
        engine::SceneManager::LoadScene("Track", engine::LoadSceneMode::Additive);
        Step(3);
    }
};

TEST_F(RaceOverlayScene, WiresTheOverlaysTextsWarningButtonsCardsAndEffects) {
    auto* ui = engine::FindWidget<UIController>("RaceOverlay");
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->speedText);
    EXPECT_TRUE(ui->gameTime);
    ASSERT_TRUE(ui->wrongWayInfo);
    // The warning must be wired yet hidden when the ride begins.
    EXPECT_FALSE(ui->wrongWayInfo->activeSelf());
    EXPECT_TRUE(ui->playerParams);
    for (const char* button :
         {"RaceHud/ExitButton", "RaceHud/RestartButton", "RaceHud/RestartBikeButton"})
        EXPECT_NE(engine::FindByPath(button), nullptr) << button;

    auto* places = engine::FindWidget<PlayersIndicatorsController>("RaceHud/Standing");
    ASSERT_NE(places, nullptr);
    // Compares the component itself, not just its presence: the animator must sit on the object
    // that carries the overlay's clock text, so both widgets work on one timer.
    EXPECT_EQ(places->timerTextAnimator.Get(), ui->gameTime->gameObject().GetComponent<engine::Animator>());
    EXPECT_TRUE(places->positionSprites[0]);
    EXPECT_TRUE(places->positionSprites[1]);
    for (InGamePlayerIndicator* card : {places->playerIndicator.Get(), places->opponentIndicator.Get()}) {
        ASSERT_NE(card, nullptr);
        // The flag must be false on the player's card and true on the opponent's, so two swapped
        // references would fail here.
        EXPECT_EQ(card->isOpponent, card == places->opponentIndicator.Get());
        EXPECT_TRUE(card->child && card->canvasRect && card->textDistance && card->textName &&
                    card->boosterIcon);
        EXPECT_TRUE(card->boosterDataSo);
    }
    EXPECT_FALSE(places->opponentIndicator->hudMainObject->activeSelf()) << "a single ride has no opponent";

    auto* dirt = engine::FindWidget<DirtOnScreen>("RaceHud/Dirt");
    ASSERT_NE(dirt, nullptr);
    EXPECT_EQ(dirt->dirtSpriteList.size(), static_cast<std::size_t>(3));
    // The image is in the scene from the start but fully transparent.
    EXPECT_EQ(dirt->dirtImage->color().a, 0.0f);
    auto* effects = engine::FindObjectOfType<PostProcessController>();
    ASSERT_NE(effects, nullptr);
    EXPECT_FALSE(effects->volume->enabled()) << "the stored quality starts at medium";
}

TEST_F(RaceOverlayScene, ThePlayersCardFollowsTheSingleRidesBike) {
    // Checked first because two null pointers would also compare equal below, and the test would
    // then pass without a bike.
    ASSERT_TRUE(PlayerController::Instance);
    auto* places = engine::FindWidget<PlayersIndicatorsController>("RaceHud/Standing");
    ASSERT_NE(places, nullptr);
    InGamePlayerIndicator* player = places->playerIndicator.Get();
    EXPECT_EQ(player->playerController.Get(), PlayerController::Instance.Get());
    EXPECT_TRUE(player->hudMainObject->activeSelf());
    EXPECT_TRUE(player->isActive);
}

}  // namespace
