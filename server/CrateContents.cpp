/*
 * Opens a crate in two separate steps: RollCrate draws a reward from the crate's definition
 * without touching a profile, and GrantCrate adds such a reward to a profile without drawing
 * anything. The draws come from the one generator passed in, in the order soft, hard, guaranteed
 * cards, chance cards, so changing that order changes what a given generator state yields. Parts
 * are identified by their index in the rarity lists, and the profile's card and level lists use
 * that same index.
 */
#include "server/CrateContents.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "game/core/data/PartType.h"
#include "game/core/data/content/ContentData.h"
#include "game/core/data/tables/TableEnums.h"

namespace server {

// For lo -2 and hi 3 the span is 6 and the offset 0 to 5. The difference is taken on 64 bits, as
// the full 32-bit range would overflow. An empty range returns before the generator is used.
std::int32_t DrawBetween(ServerRandom& random, std::int32_t lo, std::int32_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(random.Next() % span));
}

// Walks the weights, taking each off the roll until it falls inside one. With weights 70, 0, 30 a
// roll of 75 leaves 5 after the first, passes the 0 and lands on index 2. Both loops must count
// negative weights as 0, or the roll would not match the total.
std::optional<std::size_t> DrawWeighted(ServerRandom& random, const std::vector<std::int32_t>& weights) {
    std::uint64_t total = 0;
    for (std::int32_t w : weights) total += static_cast<std::uint64_t>(std::max(w, 0));
    if (total == 0) return std::nullopt;
    std::uint64_t roll = random.Next() % total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const auto w = static_cast<std::uint64_t>(std::max(weights[i], 0));
        if (roll < w) return i;
        roll -= w;
    }
    return std::nullopt;
}

namespace {
// The guaranteed and chance lists count from common up: entry 0 is common.
constexpr std::int32_t kFirstCardRarity = static_cast<std::int32_t>(Rarity::common);

// Gathers the matching parts of all types and draws once among them, so a type with more parts of
// the rarity comes up more often.
std::optional<CardToAdd> CardOfRarity(std::int32_t rarityValue, const PartsRarity* rarity,
                                      ServerRandom& random) {
    if (!rarity) return std::nullopt;
    std::vector<std::pair<PartType, std::int32_t>> parts;
    for (const PartRarity& type : rarity->partsRarity) {
        for (std::size_t id = 0; id < type.rarity.size(); ++id)
            if (type.rarity[id] == rarityValue)
                parts.emplace_back(type.partTypeEnum(), static_cast<std::int32_t>(id));
    }
    // Without this an empty list would still be indexed at 0.
    if (parts.empty()) return std::nullopt;
    const auto& [partType, partId] =
        parts[static_cast<std::size_t>(DrawBetween(random, 0, static_cast<std::int32_t>(parts.size()) - 1))];
    CardToAdd card;
    card.partType = static_cast<std::int32_t>(partType);
    card.cardId = partId;
    card.cardsCount = 1;
    return card;
}
}  // namespace

LootboxReward RollCrate(const LootboxData& crate, const PartsRarity* rarity, ServerRandom& random) {
    LootboxReward reward;
    reward.box_name = crate.box_name;
    reward.soft = static_cast<float>(DrawBetween(random, crate.soft_min, crate.soft_max));
    reward.hard = static_cast<float>(DrawBetween(random, crate.hard_min, crate.hard_max));
    std::int32_t left = std::max(crate.card_count_overall, 0);
    for (std::size_t i = 0; i < crate.cards_guaranteed.size() && left > 0; ++i) {
        // Capped by what is left: 10 cards overall with 6, 3 and 2 guaranteed gives 6, 3 and 1.
        const std::int32_t count = std::min(std::max(crate.cards_guaranteed[i], 0), left);
        for (std::int32_t n = 0; n < count; ++n) {
            if (auto card = CardOfRarity(kFirstCardRarity + static_cast<std::int32_t>(i), rarity, random))
                reward.cardsInLootbox.push_back(*card);
        }
        // Counts down even where no card was found, so the reward can hold fewer cards than the
        // overall count.
        left -= count;
    }
    for (; left > 0; --left) {
        // With no weight above 0 the card falls back to index 0, common.
        const std::size_t index = DrawWeighted(random, crate.cards_chance).value_or(0);
        if (auto card = CardOfRarity(kFirstCardRarity + static_cast<std::int32_t>(index), rarity, random))
            reward.cardsInLootbox.push_back(*card);
    }
    return reward;
}

void GrantCrate(PrefsData& profile, const LootboxReward& reward) {
    profile.soft += reward.soft;
    profile.hard += reward.hard;
    for (const CardToAdd& card : reward.cardsInLootbox) {
        // A negative id would turn into a huge index below.
        if (card.cardId < 0) continue;
        auto it = std::find_if(
            profile.bikeParts.begin(), profile.bikeParts.end(),
            [&](const BikeParts& parts) { return parts.partType == static_cast<PartType>(card.partType); });
        if (it == profile.bikeParts.end()) {
            BikeParts parts;
            parts.partType = static_cast<PartType>(card.partType);
            profile.bikeParts.push_back(std::move(parts));
            // The push may move the list's storage, so the iterator is taken again.
            it = std::prev(profile.bikeParts.end());
        }
        const auto id = static_cast<std::size_t>(card.cardId);
        // Both lists grow to reach the id, with new entries at 0: part 4 on a list of 2 makes it 5
        // long.
        if (it->cardsCount.size() <= id) it->cardsCount.resize(id + 1, 0);
        if (it->partLevels.size() <= id) it->partLevels.resize(id + 1, 0);
        it->cardsCount[id] += std::max(card.cardsCount, 1);
    }
}

}  // namespace server
