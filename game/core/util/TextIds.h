#pragma once

#include <string>
#include <string_view>

#include "game/core/data/PartType.h"
#include "game/core/data/tables/TableEnums.h"

// Text ids of the string tables. Code names an id only through TextId, with the id as a
// literal, or through the one function of its family below, so that a check over the
// sources can find every id and ask each table for it.
constexpr std::string_view TextId(std::string_view id) { return id; }

// "part_frame"
std::string PartTypeTextId(PartType type);
// "frame_name1" for part 0 of the frames.
std::string PartNameTextId(PartType type, int partId);
// "part_rarity_epic"
std::string PartRarityTextId(Rarity rarity);
// "track_name_3"
std::string TrackNameTextId(int mapId);
// "lootbox_name_long_gold_crate" for the box name "Gold_Crate".
std::string LootboxLongNameTextId(std::string_view boxName);
// "difficulty_easy"
std::string DifficultyTextId(std::string_view difficulty);
// "booster_effect_MaxSpeed"
std::string BoosterEffectTextId(std::string_view effect);
