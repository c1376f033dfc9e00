/*
 * Answers lookups on the parsed balance document: names turned into enums, level caps, and
 * division rewards and bonuses. Enum conversions are cached in mutable members on first use, so
 * changing the source string afterwards has no effect on the answer.
 */
#include "game/core/data/content/ContentData.h"

PartType PartRarity::partTypeEnum() const {
    if (!partTypeEnum_) partTypeEnum_ = PartTypeFromName(partType);
    return *partTypeEnum_;
}

Rarity CardUpgrade::rarity() const {
    if (!rarity_) rarity_ = RarityFromName(type);
    return *rarity_;
}

int CardsUpgrade::GetMaxLevel(Rarity rarity) const {
    if (rarity == Rarity::stock) return 1;
    for (const CardUpgrade& c : cardsNeeded)
        if (c.rarity() == rarity) return static_cast<int>(c.cardsNeeded.size());
    return 1;
}

PartType PartBonus::partTypeEnum() const {
    if (!partTypeEnum_) partTypeEnum_ = PartTypeFromName(partType);
    return *partTypeEnum_;
}

const std::vector<Reward>* DivisionsData::GetRewards(int division, int rank) const {
    if (division < 0 || static_cast<std::size_t>(division) >= divisions.size()) return nullptr;
    // Ranks start at 0 and positions at 1, so rank 3 is position 4 and matches a range of 4 to 10.
    // Widening first keeps the addition from overflowing at the largest int.
    const std::int64_t position = static_cast<std::int64_t>(rank) + 1;
    for (const DivisionConfigRewards& r : divisions[static_cast<std::size_t>(division)].rewards_positions)
        if (r.position_min <= position && position <= r.position_max) return &r.rewards;
    return nullptr;
}

int DivisionsData::GetDivisionBonus(int division) const {
    // Checked against its own list, whose length may differ from that of divisions.
    if (division < 0 || static_cast<std::size_t>(division) >= card_bonuses.size()) return 0;
    return card_bonuses[static_cast<std::size_t>(division)];
}
