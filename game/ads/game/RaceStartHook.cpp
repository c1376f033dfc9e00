/*
 * Sets the race-start callback to one that counts through the current manager.
 */
#include "game/ads/game/MyAdManager.h"
#include "game/ride/hud/UIController.h"

void MyAdManager::HearRaceStarts() {
    UIController::StartGameplay() = [] {
        if (auto* ads = MyAdManager::instance()) ads->StartGameplay();
    };
}
