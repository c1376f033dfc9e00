#pragma once

#include <cstdint>

#include "engine/json/JsonFields.h"
// Chances, per championship, that the bot comes from a lower or a higher league. Held by
// value in the remote bot configuration and sent with the bot request.
struct BotLeagueChance {
    std::int32_t lower{};
    std::int32_t higher{};
};
ENGINE_JSON_FIELDS(BotLeagueChance, lower, higher)
