#pragma once

#include <cstdint>
#include <string>

#include "engine/json/Json.h"

// Remote section "league_config".
struct LeagueConfig {
    std::int32_t maps_version{};
};
ENGINE_JSON_FIELDS(LeagueConfig, maps_version)

// The remote configuration as the game reads it: one static per section. The values
// here are the ones the backend calls send; the loader that fills them from the
// backend's remote configuration writes these same statics. Until it has run the
// records read as zero and the encrypted section texts as empty. Main thread; reset
// with every engine.
class FbRemoteConfig {
public:
    FbRemoteConfig() = delete;

    static LeagueConfig leagueConfig;

    // Encrypted texts of sections that backend calls send as they are.
    // "event_longest_jump_config_new"
    static std::string longestJumpData;

    static void Reset();
};
