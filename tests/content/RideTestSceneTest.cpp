/*
 * Loads the ride test scene and checks its bike, panel and numbered starts, that the stock parts
 * preset equals the player's own stock bike, and that an unknown map is reported and leaves no
 * bike. SetUp stores the profile and registers the prefabs and the scene, but each test loads the
 * scene itself, because one of them has to choose the map beforehand. After a load, a few engine
 * steps must pass before the objects are read.
 */
#include <gtest/gtest.h>

#include "content/prefabs/BikePrefab.h"
#include "content/scenes/RideTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/PlayerParametersSO.h"
#include "game/core/data/Prefs.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/testtools/ManualJoystickController.h"
#include "game/ride/testtools/RestartPlayerPoints.h"
#include "game/ride/track/GameController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StockProfile.h"

namespace {

class RideTestScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QEL::Firebase::Prefs::data = testing_support::StockProfile();
        content::RegisterPrefabs();
        content::RegisterRideTestScene();
    }
    // Looks the object up anew on each call and returns null when it or its component is absent,
    // so it is of use only once the scene is loaded.
    RestartPlayerPoints* Points() {
        engine::GameObject* object = engine::GameObject::Find("RestartPlayerPoints");
        return object ? object->GetComponent<RestartPlayerPoints>() : nullptr;
    }
};

TEST_F(RideTestScene, LaysTheMapWithTheBikeTheTestPanelAndSevenStarts) {
    engine::SceneManager::LoadScene("RideTest");
    Step(2);
    ASSERT_TRUE(PlayerController::Instance);
    EXPECT_EQ(GameController::gameState, GameState::GameStarted);
    ASSERT_NE(engine::FindByPath("RideTestPanel/Panel/BrakeStats"), nullptr);
    ASSERT_NE(engine::FindByPath("RideTestPanel/Panel/AutoRide"), nullptr);
    EXPECT_TRUE(ManualJoystickController::autoRideOn);
    // Auto ride is on from the start, and the accelerate button is hidden with it.
    EXPECT_FALSE(engine::FindByPath("RideTestPanel/Panel/Accelerate")->activeSelf());
    RestartPlayerPoints* points = Points();
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->spawnPoints.size(), 7u);
    EXPECT_EQ(points->maps.size(), 7u);
    ASSERT_EQ(points->partsPresets.size(), 2u);
    EXPECT_TRUE(points->partsPresets[0] && points->partsPresets[1]);

    // Key 4 puts the bike on the fourth start, its marker shown.
    engine::InputSimulator::TapKey(engine::KeyCode::Alpha4);
    Step(3);
    // The lists count from zero, so key 4 means index 3.
    EXPECT_TRUE(points->maps[3]->activeSelf());
    // The bike may drop or roll during the three steps, so it only has to be within 1 m of the
    // start.
    EXPECT_LT(engine::Vector3::Distance(PlayerController::Instance->GetPlayerRigidbody()->position(),
                                        points->spawnPoints[3]->position()),
              1.0f);
}

TEST_F(RideTestScene, TheStockPresetIsThePlayersStockBike) {
    engine::SceneManager::LoadScene("RideTest");
    Step(3);
    // Must run before the reading below, so that the brake power comes from the stored profile and
    // no preset has touched it yet.
    PlayerParameters::CalculatePlayerParameters();
    const float stockBrakes = PlayerParameters::GetConfig(true)->GetBrakesPower();
    // Preset 1 goes first to give preset 0 something to undo; setting preset 0 alone could pass
    // without changing a value.
    Points()->SetPreset(1);
    Points()->SetPreset(0);
    EXPECT_FLOAT_EQ(PlayerParameters::GetConfig(true)->GetBrakesPower(), stockBrakes);
}

TEST_F(RideTestScene, AMapThatIsNotOneLeavesAnEmptyCourseAndSaysSo) {
    // Capturing starts before the load, so an error logged while the scene is built is caught.
    engine::LogCapture log;
    content::SetRideTestMap("Map_99");
    engine::SceneManager::LoadScene("RideTest");
    Step(2);
    EXPECT_FALSE(PlayerController::Instance);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the map Map_99 does not build"));
}

}  // namespace
