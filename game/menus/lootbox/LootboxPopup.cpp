/*
 * Copies the given crate into the popup before showing it, so the popup opens on the new data;
 * without a registry or popup the request is dropped.
 */
#include "game/menus/lootbox/LootboxPopup.h"

#include "game/menus/framework/UiManager.h"

void LootboxPopup::ShowPopup(const LootboxData& crate) {
    Refresh(crate);
    Show();
}

void LootboxPopup::Refresh(const LootboxData& crate) { lootboxData = crate; }

void UiManager::ShowLootboxPopup(LootboxData lootboxData) {
    UiManager* registry = instance();
    if (!registry) return;
    if (LootboxPopup* popup = registry->lootboxPopup.Get()) popup->ShowPopup(lootboxData);
}
