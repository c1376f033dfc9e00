#pragma once

// Where a crate goes among the profile's slots.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/data/Records.h"

namespace server {

// The first slot index no crate of the profile holds, below `slots`; none when all are held.
std::optional<std::int32_t> FreeSlot(const std::vector<Lootbox>& held, std::int32_t slots);

}  // namespace server
