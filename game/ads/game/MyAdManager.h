#pragma once

#include <string>

#include "game/ads/mediation/AdManagerBase.h"

// The game's ad manager: starts the ad library with the build's parameters and counts the
// game's triggers.
class MyAdManager : public QEL::Ads::AdManagerBase<MyAdManager> {
public:
    static constexpr const char* GameplayCounterTriggerName = "counter_gameplay";
    static constexpr const char* ExitCounterTriggerName = "game_exit";
    static constexpr const char* ExitShowTriggerName = "game_exit";

    // Designer settings; the manager is made at run time, so both stay off.
    bool logsEnabled = false;
    bool debugAdsEnabled = false;

    // Reads the parameters, starts the library and gives it the configuration's address. A
    // missing parameter: logged, and the run goes on without ads.
    void Init() override;
    // One race started.
    void StartGameplay();
    // Every race start from now on counts toward the gameplay trigger.
    static void HearRaceStarts();
    void CameBackFromGame();
};
