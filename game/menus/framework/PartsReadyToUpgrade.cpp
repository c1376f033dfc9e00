/*
 * Decides from saved part counts and levels whether a part can be upgraded, and counts the part
 * types with such a part. Each lookup gives a pointer that is null when the entry is missing, so
 * incomplete saves or content lead to "not ready" instead of a read outside a list.
 */
#include "game/menus/framework/PartsReadyToUpgrade.h"

#include <cstddef>
#include <vector>

#include "game/core/data/PrefsData.h"
#include "game/core/data/content/Content.h"

namespace {

constexpr int kPartTypeCount = 8;

template <class T>
const T* At(const std::vector<T>& list, long long index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
}

const PartRarity* RaritiesOf(const ContentData& content, PartType type) {
    if (!content.rarity) return nullptr;
    for (const PartRarity& row : content.rarity->partsRarity)
        if (row.partTypeEnum() == type) return &row;
    return nullptr;
}

const std::vector<std::int32_t>* CardsNeededOf(const ContentData& content, Rarity rarity) {
    if (!content.cards) return nullptr;
    for (const CardUpgrade& table : content.cards->cardsNeeded)
        if (table.rarity() == rarity) return &table.cardsNeeded;
    return nullptr;
}

}  // namespace

bool IsPartReadyToUpgrade(const BikeParts& parts, int partIndex, const ContentData& content) {
    const std::int32_t* cards = At(parts.cardsCount, partIndex);
    const std::int32_t* level = At(parts.partLevels, partIndex);
    const PartRarity* rarities = RaritiesOf(content, parts.partType);
    const std::int32_t* rarityNumber = rarities ? At(rarities->rarity, partIndex) : nullptr;
    if (!cards || !level || !rarityNumber || !content.cards) return false;
    // The range is checked on the raw number, so the cast below only yields a rarity above stock
    // and up to epic.
    if (*rarityNumber <= static_cast<int>(Rarity::stock) || *rarityNumber > static_cast<int>(Rarity::epic))
        return false;
    const auto rarity = static_cast<Rarity>(*rarityNumber);
    if (*level == content.cards->GetMaxLevel(rarity)) return false;
    const std::vector<std::int32_t>* needed = CardsNeededOf(content, rarity);
    // The level is the index into the table: with needs of 5 and 10, a part at level 1 needs 10
    // cards, so 9 are not enough.
    const std::int32_t* neededNow = needed ? At(*needed, *level) : nullptr;
    return neededNow && *cards >= *neededNow;
}

int CountPartTypesReadyToUpgrade(const PrefsData& data) {
    const auto content = Content::data;
    if (!content) return 0;
    int count = 0;
    for (int type = 0; type < kPartTypeCount; ++type) {
        const BikeParts* parts = nullptr;
        for (const BikeParts& entry : data.bikeParts)
            if (static_cast<int>(entry.partType) == type) {
                // The first entry of a type is the one used; a later duplicate is not looked at.
                parts = &entry;
                break;
            }
        if (!parts) continue;
        for (std::size_t j = 0; j < parts->cardsCount.size(); ++j) {
            if (IsPartReadyToUpgrade(*parts, static_cast<int>(j), *content)) {
                ++count;
                // One ready part settles the type, so three ready parts of one type add 1, not 3.
                break;
            }
        }
    }
    return count;
}
