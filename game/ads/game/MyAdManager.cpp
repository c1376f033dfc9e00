#include "game/ads/game/MyAdManager.h"

#include "game/ads/game/GameAdParameters.h"
#include "game/ads/mediation/ModuleManager.h"

void MyAdManager::Init() {
    // The modules this build has, by class name, before the library looks any up.
    QEL::Ads::Internal::RegisterAdModules();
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
    HearRaceStarts();
}

void MyAdManager::StartGameplay() { IncrementCountersForTrigger(GameplayCounterTriggerName, 1); }

void MyAdManager::CameBackFromGame() { IncrementCountersForTrigger(ExitCounterTriggerName, 1); }
