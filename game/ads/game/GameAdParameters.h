#pragma once

#include <optional>
#include <string>

#include "game/ads/mediation/AdParameters.h"

// What the game's ad managers start the library with, from the build's project parameters.
struct GameAdStart {
    QEL::Ads::AdParameters parameters;
    // "ad_config": the configuration's download address (MyAdManager only).
    std::string configUrl;
};

// Reads every parameter the start needs before anything starts: a missing one is a set-up
// error of the build, named in `error` (and logged by the parameter store).
std::optional<GameAdStart> ReadGameAdStart(bool logsEnabled, bool debugAdsEnabled, bool readConfigUrl,
                                           std::string* error);

// The age question is settled: once a gate configuration is in force (never before), an age
// is stored or the gate is off.
bool AgeQuestionSettled();
