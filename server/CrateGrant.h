#pragma once

// Crates on the server's side: where a crate goes among the profile's slots, and what a
// crate pays when it is opened.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/data/LootboxData.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/Records.h"
#include "server/ServerRandom.h"

struct ContentData;

namespace server {

// The first slot index no crate of the profile holds, below `slots`; none when all are held.
std::optional<std::int32_t> FreeSlot(const std::vector<Lootbox>& held, std::int32_t slots);

// Pays the crate `box` into `profile`: soft and hard drawn between the crate's bounds, and
// each of its card lines as cards. A line naming a part type gives cards of that type's
// part `card_index`; a line naming a rarity gives cards of a part of that rarity on a drawn
// part type (none when the content has no such part). Cards go to the profile's parts.
LootboxReward GrantCrate(PrefsData& profile, const LootboxData& box, const ContentData* content,
                         ServerRandom& random);

}  // namespace server
