#include "game/ads/game/AdManager.h"

#include "game/ads/game/GameAdParameters.h"

void AdManager::Init() {
    std::string error;
    auto start = ReadGameAdStart(logsEnabled, debugAdsEnabled, false, &error);
    if (!start) {
        InitWithoutAds(error);
        return;
    }
    start->parameters.delayInitialRequests = true;
    start->parameters.waitForConfigUrl = false;
    AdManagerBase::Init(start->parameters);
}

void AdManager::CameBackFromGame() { IncrementCountersForTrigger(ExitCounterTriggerName, 1); }
