#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
// One card line of a crate definition, as the backend describes it.
struct LootboxCard {
    std::string card_type;
    std::int32_t card_index{};
    std::int32_t card_amount{};
};
ENGINE_JSON_FIELDS(LootboxCard, card_type, card_index, card_amount)

// A crate definition: shared by the downloaded content, the remote tutorial
// configuration and the tutorial crate request.
struct LootboxData {
    std::int32_t Id{};
    std::string box_name;
    std::int32_t box_tier{};
    float box_opening_time{};
    std::int32_t soft_min{};
    std::int32_t soft_max{};
    std::int32_t hard_min{};
    std::int32_t hard_max{};
    std::int32_t card_count_overall{};
    std::vector<std::int32_t> cards_chance;
    std::vector<std::int32_t> cards_guaranteed;
    std::vector<LootboxCard> cards_in_loobox;
};
ENGINE_JSON_FIELDS(LootboxData, Id, box_name, box_tier, box_opening_time, soft_min, soft_max, hard_min,
                   hard_max, card_count_overall, cards_chance, cards_guaranteed, cards_in_loobox)
