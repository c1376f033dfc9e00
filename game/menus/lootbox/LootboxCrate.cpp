/*
 * Records a placed crate's position and marks its slot as occupied.
 */
#include "game/menus/lootbox/LootboxCrate.h"

void LootboxCrate::Acitvate(CratePosition position, bool /*activationOnStart*/) {
    cratePosition = position;
    isActive_ = true;
}
