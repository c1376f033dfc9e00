/*
 * Finds the lowest slot index that is free by checking the held crates, in whatever order they
 * come, against each index from 0.
 */
#include "server/CrateSlots.h"

#include <algorithm>

namespace server {

std::optional<std::int32_t> FreeSlot(const std::vector<Lootbox>& held, std::int32_t slots) {
    for (std::int32_t slot = 0; slot < slots; ++slot) {
        const bool taken = std::any_of(held.begin(), held.end(),
                                       [slot](const Lootbox& box) { return box.lootboxIndex == slot; });
        if (!taken) return slot;
    }
    return std::nullopt;
}

}  // namespace server
