/*
 * Finds the slot with the asked index and activates its crate on the floor or on top of its
 * partner.
 */
#include "game/menus/lootbox/CratesDropController.h"

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "game/menus/lootbox/LootboxCrate.h"

void CratesDropController::AddCrate(int lootboxIndex, bool activationOnStart) {
    LootboxCrate* crate = nullptr;
    for (const auto& slot : crates) {
        if (LootboxCrate* live = slot.Get(); live && live->lootboxIndex == lootboxIndex) {
            crate = live;
            break;
        }
    }
    if (!crate) {
        engine::Debug::LogWarning("[CratesDropController] no crate slot " +
                                  engine::NumberFormat::ToString(lootboxIndex));
        return;
    }
    const LootboxCrate* partner = crate->nearLootboxCrate.Get();
    // IsActive is tested too, because an emptied slot keeps its last cratePosition. A partner
    // already on top leaves the floor free, so the new crate goes to the bottom.
    const bool onPartner = partner && partner->IsActive() && partner->cratePosition == CratePosition::Bottom;
    crate->Acitvate(onPartner ? CratePosition::Top : CratePosition::Bottom, activationOnStart);
}
