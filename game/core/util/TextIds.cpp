/*
 * Joins each family's fixed wording with a name or number, so the ids in the string tables must
 * match these spellings exactly.
 */
#include "game/core/util/TextIds.h"

#include "engine/format/AsciiText.h"

std::string PartTypeTextId(PartType type) { return "part_" + std::string(PartTypeName(type)); }

std::string PartNameTextId(PartType type, int partId) {
    // partId counts from 0 and the ids from 1: partId 4 gives an id ending in 5.
    return std::string(PartTypeName(type)) + "_name" + std::to_string(partId + 1);
}

std::string PartRarityTextId(Rarity rarity) { return "part_rarity_" + std::string(RarityName(rarity)); }

std::string TrackNameTextId(int mapId) { return "track_name_" + std::to_string(mapId); }

std::string LootboxLongNameTextId(std::string_view boxName) {
    // Only this family lowers its argument; the others keep the case they are given.
    return "lootbox_name_long_" + engine::ascii::ToLower(boxName);
}

std::string DifficultyTextId(std::string_view difficulty) { return "difficulty_" + std::string(difficulty); }

std::string BoosterEffectTextId(std::string_view effect) { return "booster_effect_" + std::string(effect); }
