/*
 * Adds up a profile's cards per rarity by finding, for each bike part entry, the content row of
 * the same part type and pairing counts with rarities by index.
 */
#include "game/services/analytics/CardCounts.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/format/AsciiText.h"
#include "game/core/data/tables/TableEnums.h"

namespace {

// The part type a row names, or none for a name of no part type (which the content's
// own reading would take for a frame).
std::optional<PartType> NamedPartType(const PartRarity& row) {
    const PartType type = row.partTypeEnum();
    // The enum is turned back into its name to expose the fallback: an unknown name read as a
    // frame does not match the frame's name. Case and outer spaces are ignored.
    if (!engine::ascii::EqualsIgnoreCase(engine::ascii::Trim(row.partType), PartTypeName(type)))
        return std::nullopt;
    return type;
}

const PartRarity* RowFor(PartType type, const PartsRarity& rarities) {
    // The first matching row wins; a row that names no part type equals no type.
    for (const auto& row : rarities.partsRarity)
        if (NamedPartType(row) == type) return &row;
    return nullptr;
}

}  // namespace

CardCounts CountCardsByRarity(const PrefsData& profile, const PartsRarity* rarities) {
    CardCounts counts;
    if (!rarities) return counts;
    for (const BikeParts& parts : profile.bikeParts) {
        const PartRarity* row = RowFor(parts.partType, *rarities);
        if (!row) continue;
        // With 5 counts and 3 rarities only parts 0 to 2 are counted.
        const std::size_t known = std::min(parts.cardsCount.size(), row->rarity.size());
        for (std::size_t i = 0; i < known; ++i) {
            const std::int64_t cards = parts.cardsCount[i];
            switch (static_cast<Rarity>(row->rarity[i])) {
                case Rarity::common:
                    counts.common += cards;
                    break;
                case Rarity::rare:
                    counts.rare += cards;
                    break;
                case Rarity::epic:
                    counts.epic += cards;
                    break;
                default:
                    break;
            }
        }
    }
    return counts;
}
