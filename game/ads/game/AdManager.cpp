#include "game/ads/game/AdManager.h"

#include "game/ads/game/GameAdParameters.h"
#include "game/ads/mediation/ModuleManager.h"

void AdManager::Init() {
    // The modules this build has, by class name, before the library looks any up.
    QEL::Ads::Internal::RegisterAdModules();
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
