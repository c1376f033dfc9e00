/*
 * Checks that the race-start hook is empty until the ad manager's Init() fills it, and that it can
 * still be called once the manager's object has been destroyed.
 */
#include <gtest/gtest.h>

#include "game/ads/game/MyAdManager.h"
#include "game/ride/hud/UIController.h"
#include "tests/support/EngineTest.h"

namespace {

class RideStartHook : public testing_support::EngineTest {};

TEST_F(RideStartHook, TheStartedAdManagerHearsEveryRaceStart) {
    EXPECT_FALSE(UIController::StartGameplay());
    MyAdManager* ads = MyAdManager::Instance();
    ads->Init();
    ASSERT_TRUE(UIController::StartGameplay());
    UIController::StartGameplay()();
    // Once the manager has gone, a race start reaches nothing.
    engine::DestroyImmediate(&ads->gameObject());
    UIController::StartGameplay()();
}

}  // namespace
