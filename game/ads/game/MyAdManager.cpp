/*
 * Starts the ad library from the build's parameters, or goes on without ads when one is missing,
 * and turns race starts and returns from the game into trigger counts.
 */
#include "game/ads/game/MyAdManager.h"

#include "game/ads/game/GameAdParameters.h"
#include "game/ride/hud/UIController.h"

void MyAdManager::Init() {
    std::string error;
    auto start = ReadGameAdStart(logsEnabled, debugAdsEnabled, true, &error);
    if (!start) {
        InitWithoutAds(error);
        return;
    }
    start->parameters.delayInitialRequests = false;
    start->parameters.waitForConfigUrl = true;
    AdManagerBase::Init(start->parameters);
    SetConfigUrl(start->configUrl);
    // Every race start counts toward the gameplay trigger.
    UIController::StartGameplay() = [] {
        // The manager is looked up at each race start; without one, nothing is counted.
        if (auto* ads = MyAdManager::instance()) ads->StartGameplay();
    };
}

void MyAdManager::StartGameplay() { IncrementCountersForTrigger(GameplayCounterTriggerName, 1); }

void MyAdManager::CameBackFromGame() { IncrementCountersForTrigger(ExitCounterTriggerName, 1); }
