/*
 * Ties the unlock animation to a championship row: the row's id and unlocked state answer the base
 * class's questions. With id 0 the animation is refused, so an unlocked first row goes straight to
 * RemoveLock in the base's OnShow.
 */
#include "game/menus/framework/UnlockChampionshipItem.h"

#include "engine/format/NumberFormat.h"
#include "game/duel/ChampionshipItem.h"

// Without its row nothing is unlocked: the lock stays.
bool UnlockChampionshipItem::ShowAnimationCondition() {
    const ChampionshipItem* row = championshipItem.Get();
    return row && row->id > 0;
}

bool UnlockChampionshipItem::UnlockCondition() {
    const ChampionshipItem* row = championshipItem.Get();
    return row && row->IsUnlocked();
}

std::string UnlockChampionshipItem::PrefsKeyModifier() const {
    const ChampionshipItem* row = championshipItem.Get();
    return row ? engine::NumberFormat::ToString(row->id) : std::string();
}
