#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/core/config/AssetJson.h"
#include "game/core/data/PartType.h"
#include "game/core/data/tables/TableEnums.h"
#include "game/core/remote/RemoteConfigRecords.h"

// Pictures, textures and materials are named here and resolved by the screens that show
// them; an empty name is "no picture".
using SpriteName = std::string;
using TextureName = std::string;

struct BoosterEffectIcon {
    BoosterEffectType effect{};
    // One picture per effect level.
    std::vector<SpriteName> sprites;
};
ENGINE_JSON_FIELDS(BoosterEffectIcon, effect, sprites)

// Booster pictures by booster id and by effect and level.
struct BoostersDataSO {
    SpriteName emptyBoosterIcon;
    std::vector<SpriteName> boostersShopIcons;
    std::vector<SpriteName> boosterIngameIcons;
    std::vector<SpriteName> BoostersBuyIcons;
    // A new asset holds one entry per effect, each with three empty level slots.
    std::vector<BoosterEffectIcon> effectsIcons = DefaultEffectsIcons();

    static std::vector<BoosterEffectIcon> DefaultEffectsIcons();

    // The level's picture of the first entry of that effect that has the level; otherwise
    // the first picture of the first entry; none when even that is missing.
    SpriteName GetEffectIcon(BoosterEffectType effectType, int level) const;
    // Entry `id` of the list, entry 0 for an id outside it, none for an empty list.
    SpriteName GetBoosterBuyIcon(int id) const;
    SpriteName GetBoosterShopIcon(int id) const;
    SpriteName GetBoosterInGameIcon(int id) const;
};
ENGINE_JSON_FIELDS(BoostersDataSO, emptyBoosterIcon, boostersShopIcons, boosterIngameIcons, BoostersBuyIcons,
                   effectsIcons)

struct DivisionData {
    std::string translationId;
    SpriteName icon;
};
ENGINE_JSON_FIELDS(DivisionData, translationId, icon)

struct DivisionsDataSO {
    std::vector<DivisionData> divisionsData;

    // Entry `division`, entry 0 for a division outside the list, null for an empty list.
    const DivisionData* GetData(int division) const;
};
ENGINE_JSON_FIELDS(DivisionsDataSO, divisionsData)

// Read by index by the screens that show them.
struct LeagueIconsSO {
    std::vector<SpriteName> smallMapIcons;
    std::vector<SpriteName> bigMapIcons;
    std::vector<SpriteName> championshipIcons;
};
ENGINE_JSON_FIELDS(LeagueIconsSO, smallMapIcons, bigMapIcons, championshipIcons)

// The lootbox reveal's styling, read by index.
struct LootboxMenuSO {
    std::vector<SpriteName> partIconsBackground;
    SpriteName currencyIconBackground;
    std::vector<SpriteName> currencyIcons;
    std::vector<engine::Color> rarityTextColors;
    std::vector<engine::Color> currencyTextColors;
    std::vector<TextureName> cardParticleTextures;
    std::vector<TextureName> currencyParticleTextures;
    std::vector<engine::Color> cardFlareColors;
    std::vector<engine::Color> currencyFlareColors;
};
ENGINE_JSON_FIELDS(LootboxMenuSO, partIconsBackground, currencyIconBackground, currencyIcons,
                   rarityTextColors, currencyTextColors, cardParticleTextures, currencyParticleTextures,
                   cardFlareColors, currencyFlareColors)

struct MapData {
    int mapId{};
    std::string sceneName;
    std::string tutorialSceneName;
    std::vector<engine::Vector3> playerStartPositions;
    // Euler angles, degrees.
    engine::Vector3 playerStartRotation;

    // Start position `index`; position 0 for an index outside the list (the index may come
    // from another player's recording); the origin when the map has none.
    engine::Vector3 GetSpawnPoint(int index) const;
};
ENGINE_JSON_FIELDS(MapData, mapId, sceneName, tutorialSceneName, playerStartPositions, playerStartRotation)

struct MapDataSO {
    std::vector<MapData> maps;

    // The first map with that id; null when none has it (a negative id never matches).
    const MapData* GetMap(int id) const;
};
ENGINE_JSON_FIELDS(MapDataSO, maps)

struct NamedAvatar {
    std::string name;
    SpriteName sprite;
};
ENGINE_JSON_FIELDS(NamedAvatar, name, sprite)

struct NamedAvatarsSO {
    float namedAvatarChance = 0.5f;
    NamedAvatar emptyAvatar;
    std::vector<NamedAvatar> avatars;

    // Makes the name an avatar-less opponent shows. The match client installs its player
    // name generator here; without one the empty avatar keeps the name it has.
    static std::function<std::string()>& NameGenerator();

    // A listed avatar with the chance `namedAvatarChance`, otherwise the empty avatar under
    // a freshly generated name (also kept in `emptyAvatar`). The caller gets its own copy,
    // so a later draw cannot rename an avatar already handed out.
    NamedAvatar GetRandomAvatar();
    SpriteName GetEmptyAvatarSprite() const { return emptyAvatar.sprite; }
};
ENGINE_JSON_FIELDS(NamedAvatarsSO, namedAvatarChance, emptyAvatar, avatars)

struct NamedSprite {
    std::string name;
    SpriteName sprite;
};
ENGINE_JSON_FIELDS(NamedSprite, name, sprite)

struct NamedSpritesSO {
    std::vector<NamedSprite> sprites;

    // The picture of the first entry named exactly so (case counts); none otherwise.
    SpriteName GetSprite(const std::string& name) const;
};
ENGINE_JSON_FIELDS(NamedSpritesSO, sprites)

struct PartIcon {
    PartType partType{};
    // One picture per rarity.
    std::vector<SpriteName> icons;
};
ENGINE_JSON_FIELDS(PartIcon, partType, icons)

struct PartIconsSO {
    std::vector<PartIcon> partIcons;
    std::vector<SpriteName> rarityBackgrounds;
    std::vector<engine::Color> rarityColors;

    // A part type or rarity missing from the tables gives none (white for the colour).
    SpriteName GetIcon(PartType partType, Rarity rarity) const;
    SpriteName GetRarityBackground(Rarity rarity) const;
    engine::Color GetRarityColor(Rarity rarity) const;
};
ENGINE_JSON_FIELDS(PartIconsSO, partIcons, rarityBackgrounds, rarityColors)

struct SpritesSO {
    std::vector<SpriteName> sprites;

    // Entry `index`; none outside the list.
    SpriteName GetSprite(int index) const;
    int GetSpritesCount() const { return static_cast<int>(sprites.size()); }
};
ENGINE_JSON_FIELDS(SpritesSO, sprites)
