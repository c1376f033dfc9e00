#pragma once

#include <cstdint>

#include "game/core/data/PrefsData.h"
#include "game/core/data/content/ContentData.h"

// The cards a profile holds, by rarity (stock cards are not counted).
struct CardCounts {
    std::int64_t common = 0;
    std::int64_t rare = 0;
    std::int64_t epic = 0;
};

// Each part type's cards are read against the rarity row of the same part type: card i
// has the rarity the row gives part id i. Cards the row has no rarity for (a short row),
// part types no row names, and rarities that are none of the three are left out, so
// content and profile need not list their part types in the same order or at all.
CardCounts CountCardsByRarity(const PrefsData& profile, const PartsRarity* rarities);
