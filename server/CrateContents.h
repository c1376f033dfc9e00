#pragma once

// What a crate holds once the server opens it, and how that reaches the profile. The
// crate's definition decides the ranges; the server's own generator decides the draws.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/data/LootboxData.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/Records.h"
#include "server/ServerRandom.h"

struct PartsRarity;

namespace server {

// A whole number in lo..hi (both included); lo when the range is empty or reversed.
std::int32_t DrawBetween(ServerRandom& random, std::int32_t lo, std::int32_t hi);
// An index drawn by weight; none when no weight is above 0.
std::optional<std::size_t> DrawWeighted(ServerRandom& random, const std::vector<std::int32_t>& weights);

// Soft and hard within the crate's ranges and `card_count_overall` cards: first the
// guaranteed ones (common, rare, epic), the rest by `cards_chance`; each card a part of its
// rarity drawn from `rarity`. Rarities without parts give no card.
LootboxReward RollCrate(const LootboxData& crate, const PartsRarity* rarity, ServerRandom& random);

// Adds the crate's soft, hard and cards to the profile; cards of a part type the profile
// does not hold start that type's record.
void GrantCrate(PrefsData& profile, const LootboxReward& reward);

}  // namespace server
