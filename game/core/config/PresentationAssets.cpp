/*
 * Looks up pictures, colours, maps and avatars in the loaded presentation lists and turns a bad
 * index or id into a harmless result. Two policies exist: booster, division and spawn-point
 * lookups fall back to the first entry, while part, rarity and plain sprite lookups return an
 * empty name or white. Map lookups return null when nothing matches. Only the random avatar draw
 * changes its asset.
 */
#include "game/core/config/PresentationAssets.h"

#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"

namespace {

// Rejects negative values before the cast to an unsigned size, so signed ids and enum values can
// be passed directly.
template <class T>
bool InRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Index 5 in a list of three gives entry 0; an empty list gives a default-made value. The result
// is a copy.
template <class T>
T EntryOrFirst(const std::vector<T>& list, int index) {
    if (InRange(list, index)) return list[static_cast<std::size_t>(index)];
    return list.empty() ? T{} : list.front();
}

}  // namespace

std::vector<BoosterEffectIcon> BoostersDataSO::DefaultEffectsIcons() {
    std::vector<BoosterEffectIcon> icons;
    // SoftForWin has to stay the last effect for the list to cover them all.
    for (int e = 0; e <= static_cast<int>(BoosterEffectType::SoftForWin); ++e)
        icons.push_back({static_cast<BoosterEffectType>(e), std::vector<SpriteName>(3)});
    return icons;
}

SpriteName BoostersDataSO::GetEffectIcon(BoosterEffectType effectType, int level) const {
    // An entry of the right effect that lacks the level does not end the search; a later entry for
    // the same effect can still supply it.
    for (const auto& entry : effectsIcons)
        if (entry.effect == effectType && InRange(entry.sprites, level))
            return entry.sprites[static_cast<std::size_t>(level)];
    if (!effectsIcons.empty() && !effectsIcons.front().sprites.empty())
        return effectsIcons.front().sprites.front();
    return {};
}

SpriteName BoostersDataSO::GetBoosterBuyIcon(int id) const { return EntryOrFirst(BoostersBuyIcons, id); }
SpriteName BoostersDataSO::GetBoosterShopIcon(int id) const { return EntryOrFirst(boostersShopIcons, id); }
SpriteName BoostersDataSO::GetBoosterInGameIcon(int id) const { return EntryOrFirst(boosterIngameIcons, id); }

// The pointer refers into the list, so it must not be kept across a change to divisionsData.
const DivisionData* DivisionsDataSO::GetData(int division) const {
    if (InRange(divisionsData, division)) return &divisionsData[static_cast<std::size_t>(division)];
    return divisionsData.empty() ? nullptr : &divisionsData.front();
}

engine::Vector3 MapData::GetSpawnPoint(int index) const { return EntryOrFirst(playerStartPositions, index); }

// Ids are compared, not used as positions. The pointer is valid only while maps is unchanged.
const MapData* MapDataSO::GetMap(int id) const {
    if (id < 0) return nullptr;
    for (const auto& map : maps)
        if (map.mapId == id) return &map;
    return nullptr;
}

// Returns the stored function itself, so callers install a generator by assigning to the result.
std::function<std::string()>& NamedAvatarsSO::NameGenerator() {
    static std::function<std::string()> generator;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { generator = nullptr; });
    return generator;
}

NamedAvatar NamedAvatarsSO::GetRandomAvatar() {
    float r = engine::Random::value();
    // The draw includes 1, so a chance of 1 must always pick a listed avatar.
    bool named = r < namedAvatarChance || namedAvatarChance >= 1.0f;
    // With no listed avatars even a successful draw falls through to the empty avatar.
    if (named && !avatars.empty())
        return avatars[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(avatars.size())))];
    if (auto& generate = NameGenerator()) emptyAvatar.name = generate();
    return emptyAvatar;
}

SpriteName NamedSpritesSO::GetSprite(const std::string& name) const {
    for (const auto& entry : sprites)
        if (entry.name == name) return entry.sprite;
    return {};
}

// The first entry of the part type decides: if it lacks the rarity the result is empty, and later
// entries of that type are not tried.
SpriteName PartIconsSO::GetIcon(PartType partType, Rarity rarity) const {
    for (const auto& entry : partIcons)
        if (entry.partType == partType)
            return InRange(entry.icons, static_cast<int>(rarity))
                       ? entry.icons[static_cast<std::size_t>(rarity)]
                       : SpriteName{};
    return {};
}

// A missing rarity does not borrow entry 0, which would show another rarity's background.
SpriteName PartIconsSO::GetRarityBackground(Rarity rarity) const {
    int i = static_cast<int>(rarity);
    return InRange(rarityBackgrounds, i) ? rarityBackgrounds[static_cast<std::size_t>(i)] : SpriteName{};
}

engine::Color PartIconsSO::GetRarityColor(Rarity rarity) const {
    int i = static_cast<int>(rarity);
    return InRange(rarityColors, i) ? rarityColors[static_cast<std::size_t>(i)] : engine::Color::white();
}

SpriteName SpritesSO::GetSprite(int index) const {
    return InRange(sprites, index) ? sprites[static_cast<std::size_t>(index)] : SpriteName{};
}
