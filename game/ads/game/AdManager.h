#pragma once

#include "game/ads/mediation/AdManagerBase.h"

// A second manager of the library for games that hold their first requests back and
// download the configuration from its own address at once. Nothing in this game makes it.
class AdManager : public QEL::Ads::AdManagerBase<AdManager> {
public:
    static constexpr const char* ExitCounterTriggerName = "game_exit";
    static constexpr const char* ExitShowTriggerName = "game_exit";

    bool logsEnabled = false;
    bool debugAdsEnabled = false;

    void Init() override;
    void CameBackFromGame();
};
