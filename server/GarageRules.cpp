// The garage on the server: a part is built or upgraded with its cards and soft, a built
// part is equipped in the current preset, and the preset is chosen.
#include <algorithm>
#include <cstddef>

#include "game/core/data/BackendRecords.h"
#include "game/core/data/content/ContentData.h"
#include "server/GameServer.h"
#include "server/MetaRules.h"

namespace server {

using namespace meta;

namespace {
// The profile's record of a part type; null when it holds none.
BikeParts* PartsOf(PrefsData& profile, PartType type) {
    // The result points into profile.bikeParts, so it stays valid as long as that vector is not
    // resized.
    auto it = std::find_if(profile.bikeParts.begin(), profile.bikeParts.end(),
                           [type](const BikeParts& parts) { return parts.partType == type; });
    return it == profile.bikeParts.end() ? nullptr : &*it;
}

// The content's rarity of part `id` of `type`; none for a part the content does not list.
std::optional<Rarity> RarityOf(const ContentData* content, PartType type, std::int32_t id) {
    // A negative id is turned away before the cast to size_t, which would make it a huge index.
    // The first row of the type decides: if it is too short for the id, the answer is none.
    if (!content || !content->rarity || id < 0) return std::nullopt;
    for (const PartRarity& parts : content->rarity->partsRarity) {
        if (parts.partTypeEnum() != type) continue;
        if (static_cast<std::size_t>(id) >= parts.rarity.size()) return std::nullopt;
        return static_cast<Rarity>(parts.rarity[static_cast<std::size_t>(id)]);
    }
    return std::nullopt;
}

const CardUpgrade* UpgradeTable(const ContentData* content, Rarity rarity) {
    if (!content || !content->cards) return nullptr;
    for (const CardUpgrade& table : content->cards->cardsNeeded) {
        if (table.rarity() == rarity) return &table;
    }
    return nullptr;
}

// Profiles may hold shorter lists than the content, so missing entries are added as 0: id 4 on a
// list of two grows it to five. The id must not be negative. The reference is valid until the same
// list grows again.
std::int32_t& Entry(std::vector<std::int32_t>& list, std::int32_t id) {
    if (list.size() <= static_cast<std::size_t>(id)) list.resize(static_cast<std::size_t>(id) + 1, 0);
    return list[static_cast<std::size_t>(id)];
}
}  // namespace

LocalAnswer GameServer::UpgradeBikePart(const Payload& payload) {
    auto part = ReadRecord<BikePart>(payload);
    if (!part) return Invalid("not a bike part");
    std::lock_guard lock(mutex_);
    // Capturing by reference works because ChangeProfile runs the function before it returns. It
    // is given a working copy of the profile, so entries added below are dropped again when the
    // upgrade is refused.
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        const auto rarity = RarityOf(content_.get(), part->partType, part->partId);
        BikeParts* parts = PartsOf(profile, part->partType);
        if (!rarity || !parts) return NotFound("no such part");
        if (*rarity == Rarity::stock) return Refuse("a stock part is not upgraded");
        const CardUpgrade* table = UpgradeTable(content_.get(), *rarity);
        const int top = content_->cards->GetMaxLevel(*rarity);
        // RarityOf has already ruled out a negative id, as Entry requires. Levels and cards are
        // separate lists, so growing the second leaves the first reference valid.
        std::int32_t& level = Entry(parts->partLevels, part->partId);
        std::int32_t& cards = Entry(parts->cardsCount, part->partId);
        // The current level is the index of the next step's cost: level 0 pays entry 0 to become
        // 1, level 3 pays entry 3 to become 4. It must therefore lie inside both cost lists as
        // well as below the top level.
        if (!table || level < 0 || level >= top ||
            static_cast<std::size_t>(level) >= table->cardsNeeded.size() ||
            static_cast<std::size_t>(level) >= table->softNeeded.size())
            return Refuse("the part is at its top level");
        const std::int32_t cardsNeeded = table->cardsNeeded[static_cast<std::size_t>(level)];
        const auto softNeeded = static_cast<float>(table->softNeeded[static_cast<std::size_t>(level)]);
        // Both balances are checked before either is charged, and a part with exactly the needed
        // cards or soft can be upgraded.
        if (cards < cardsNeeded) return Refuse("not enough cards");
        if (profile.soft < softNeeded) return Refuse("not enough soft currency");
        cards -= cardsNeeded;
        profile.soft -= softNeeded;
        level += 1;  // from 0, the part is built
        return ReplyWith(BikePartsSoft{profile.soft, *parts});
    });
}

LocalAnswer GameServer::EquipBikePart(const Payload& payload) {
    auto part = ReadRecord<BikePart>(payload);
    if (!part) return Invalid("not a bike part");
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        BikeParts* parts = PartsOf(profile, part->partType);
        if (!parts || part->partId < 0) return NotFound("no such part");
        // The levels are read without growing the list: an id past its end was never built, just
        // like a level of 0, and both are refused.
        const auto id = static_cast<std::size_t>(part->partId);
        if (id >= parts->partLevels.size() || parts->partLevels[id] < 1)
            return Refuse("the part is not built");
        // The part goes into the preset that is current on the server, so a client that wants
        // another preset has to send SetCurrentPreset first.
        parts->SetCurrentEquipped(profile.currentPartsPreset, part->partId);
        return ReplyWith(*part);
    });
}

LocalAnswer GameServer::SetCurrentPreset(const Payload& payload) {
    auto preset = ReadNumber(payload);
    // Presets count from 0, so kPresetCount itself is already out of range. The check comes before
    // the lock because it needs no server state.
    if (!preset || *preset < 0 || *preset >= BikeParts::kPresetCount) return Invalid("not a preset");
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        profile.currentPartsPreset = *preset;
        // The reply is the bare number as text, not a record.
        return LocalAnswer::Reply(engine::NumberFormat::ToString(*preset));
    });
}

}  // namespace server
