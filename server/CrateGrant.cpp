/*
 * Draws a crate's content and pays it into the profile in one pass, returning a record of what was
 * paid. Each card line is read first as a part type with a fixed index and, failing that, as a
 * rarity for which a part is drawn from the content. A line that resolves to no card is skipped
 * while the rest of the crate is still paid. Cards reach the profile line by line, soft and hard
 * at the end.
 */
#include "server/CrateGrant.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "game/core/data/content/ContentData.h"
#include "game/core/data/tables/TableEnums.h"

namespace server {

namespace {
// Part type values 0 to 7 are accepted; GrantCrate skips a card outside them.
constexpr std::int32_t kPartTypes = 8;

// A whole number between `low` and `high`, both included (in either order).
std::int32_t Between(ServerRandom& random, std::int32_t low, std::int32_t high) {
    // Reversed bounds are swapped: 50 and 10 give a span of 41 and results from 10 to 50. Equal
    // bounds give a span of 1 and still use up a draw.
    if (high < low) std::swap(low, high);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>(random.Next() % span));
}

// Compares without regard to case. The casts are needed because tolower is undefined for negative
// char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The part type a card line names, if it names one.
std::optional<PartType> NamedPartType(std::string_view name) {
    // The lookup returns a plain PartType with no sign of failure, so the result is turned back
    // into its name and compared. A rarity name does not survive that round trip and yields none.
    const PartType type = PartTypeFromName(name);
    if (SameName(PartTypeName(type), name)) return type;
    return std::nullopt;
}

// A part of `rarity` on a drawn part type; none when the content lists no such part.
std::optional<CardToAdd> PartOfRarity(const ContentData* content, Rarity rarity, ServerRandom& random) {
    if (!content || !content->rarity) return std::nullopt;
    std::vector<CardToAdd> candidates;
    for (const PartRarity& parts : content->rarity->partsRarity) {
        for (std::size_t id = 0; id < parts.rarity.size(); ++id) {
            if (parts.rarity[id] == static_cast<std::int32_t>(rarity))
                candidates.push_back(CardToAdd{static_cast<std::int32_t>(parts.partTypeEnum()),
                                               static_cast<std::int32_t>(id), 0});
        }
    }
    // Also keeps the remainder below from dividing by zero.
    if (candidates.empty()) return std::nullopt;
    return candidates[random.Next() % candidates.size()];
}

// Needs a cardId of 0 or more, which both branches in GrantCrate ensure. A missing part type gets
// a new record first.
void AddCards(PrefsData& profile, const CardToAdd& card) {
    auto it = std::find_if(profile.bikeParts.begin(), profile.bikeParts.end(), [&](const BikeParts& parts) {
        return static_cast<std::int32_t>(parts.partType) == card.partType;
    });
    if (it == profile.bikeParts.end()) {
        BikeParts parts;
        parts.partType = static_cast<PartType>(card.partType);
        profile.bikeParts.push_back(parts);
        it = profile.bikeParts.end() - 1;
    }
    const auto index = static_cast<std::size_t>(card.cardId);
    // Counts and levels are grown separately, since either list may be the shorter one; existing
    // entries keep their values.
    if (it->cardsCount.size() <= index) it->cardsCount.resize(index + 1, 0);
    if (it->partLevels.size() <= index) it->partLevels.resize(index + 1, 0);
    it->cardsCount[index] += card.cardsCount;
}
}  // namespace

// With crates in slots 0 and 2 and a limit of 4, the answer is 1. A limit of 0 gives none.
std::optional<std::int32_t> FreeSlot(const std::vector<Lootbox>& held, std::int32_t slots) {
    for (std::int32_t slot = 0; slot < slots; ++slot) {
        const bool taken = std::any_of(held.begin(), held.end(),
                                       [slot](const Lootbox& box) { return box.lootboxIndex == slot; });
        if (!taken) return slot;
    }
    return std::nullopt;
}

LootboxReward GrantCrate(PrefsData& profile, const LootboxData& box, const ContentData* content,
                         ServerRandom& random) {
    LootboxReward reward;
    reward.box_name = box.box_name;
    reward.soft = static_cast<float>(Between(random, box.soft_min, box.soft_max));
    reward.hard = static_cast<float>(Between(random, box.hard_min, box.hard_max));
    for (const LootboxCard& line : box.cards_in_loobox) {
        // Skipped before any draw, so such a line does not shift the later ones.
        if (line.card_amount <= 0) continue;
        std::optional<CardToAdd> card;
        if (auto type = NamedPartType(line.card_type)) {
            // A named type with a negative index leaves the card empty; the line is not retried as
            // a rarity.
            if (line.card_index >= 0) card = CardToAdd{static_cast<std::int32_t>(*type), line.card_index, 0};
        } else {
            // One part is drawn for the whole line, so an amount of 10 gives 10 cards of the same
            // part.
            card = PartOfRarity(content, RarityFromName(line.card_type), random);
        }
        if (!card || card->partType < 0 || card->partType >= kPartTypes) continue;
        // Both ways of making the card leave its count at 0 until here.
        card->cardsCount = line.card_amount;
        AddCards(profile, *card);
        reward.cardsInLootbox.push_back(*card);
    }
    profile.soft += reward.soft;
    profile.hard += reward.hard;
    return reward;
}

}  // namespace server
