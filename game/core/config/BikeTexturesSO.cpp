/*
 * Turns part types, part ids and rarities into texture names and writes the named textures onto
 * materials. A setter for a part looks up the type's entry, picks a name from the entry's own
 * textures or the common ones, and writes it to both the colour and emission slots. Names resolve
 * through the engine's asset registry, so a write to a menu material reaches all who hold it.
 * Missing or out-of-range data is logged once per distinct warning key and ends in an early return
 * or a fallback texture.
 */
#include "game/core/config/BikeTexturesSO.h"

#include <cstddef>

#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/TableEnums.h"

namespace {

using engine::NumberFormat;

constexpr const char* kMainTex = "_MainTex";
constexpr const char* kEmissionMap = "_EmissionMap";
constexpr const char* kBumpMap = "_BumpMap";
// Both counts hold only while crankset and epic are the last enumerators. A part type added after
// crankset would be left out of SetJumpEventTexture, and a rarity added after epic would be turned
// into 0 by RarityOf.
constexpr int kPartTypeCount = static_cast<int>(PartType::crankset) + 1;
constexpr int kRarityCount = static_cast<int>(Rarity::epic) + 1;

std::shared_ptr<BikeTexturesSO>& SharedAsset() {
    static std::shared_ptr<BikeTexturesSO> asset;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { asset.reset(); });
    return asset;
}

std::string TypeText(PartType type) { return NumberFormat::ToString(static_cast<int>(type)); }

// Entry `index` of `list`; the stock entry (logged once) for an index outside it.
const TextureName* Pick(const std::vector<TextureName>& list, int index, std::string_view what) {
    // The empty case must be ruled out first, since the fallback below calls front(). With four
    // entries, index 3 gives the last one, while 4 or -1 gives entry 0. The pointer leads into the
    // list, so it is good only while the list is unchanged.
    if (list.empty()) {
        engine::Assets::WarnOnce("BikeTextures:empty:" + std::string(what),
                                 "[BikeTextures] no " + std::string(what) + " textures; nothing written");
        return nullptr;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        engine::Assets::WarnOnce(
            "BikeTextures:index:" + std::string(what) + ":" + NumberFormat::ToString(index),
            "[BikeTextures] texture index " + NumberFormat::ToString(index) + " outside the " +
                std::string(what) + " textures; the stock texture is used");
        return &list.front();
    }
    return &list[static_cast<std::size_t>(index)];
}

// An empty name resolves to null, and that null is then handed to both slots.
void ColourAndEmission(engine::Material& material, const TextureName& name) {
    auto texture = NamedTexture(name);
    material.SetTexture(kMainTex, texture);
    material.SetTexture(kEmissionMap, texture);
}

}  // namespace

std::shared_ptr<engine::Material> NamedMaterial(const MaterialName& name) {
    if (auto found = engine::Assets::Find<engine::Material>(name)) return found;
    auto made = engine::Material::Create("Standard", name);
    engine::Assets::Register(name, made);
    return made;
}

std::shared_ptr<engine::Texture2D> NamedTexture(const TextureName& name) {
    if (name.empty()) return nullptr;
    if (auto found = engine::Assets::Find<engine::Texture2D>(name)) return found;
    // A texture registered under this name beforehand is found above, so the 1 by 1 placeholder
    // serves only names that have no texture yet.
    auto made = engine::Texture2D::Create(1, 1, name);
    engine::Assets::Register(name, made);
    return made;
}

std::shared_ptr<BikeTexturesSO> BikeTexturesSO::Shared() {
    auto& asset = SharedAsset();
    // Load gives a default asset when the resource is missing or unreadable, so the result is not
    // null and a failed load is not repeated before the next reset.
    if (!asset) asset = AssetLoader::Load<BikeTexturesSO>(kResourcePath);
    return asset;
}

// The first entry of the type wins if there are duplicates. The pointer leads into partsMaterials
// and must not outlive a change to it.
const PartMaterial* BikeTexturesSO::FindPart(PartType partType) const {
    for (const auto& entry : partsMaterials)
        if (entry.partType == partType) return &entry;
    engine::Assets::WarnOnce("BikeTextures:part:" + TypeText(partType),
                             "[BikeTextures] no materials for part type " + TypeText(partType));
    return nullptr;
}

const PartSingleTexture* BikeTexturesSO::FindJumpEventPart(PartType partType) const {
    for (const auto& entry : jumpEventPartTextures)
        if (entry.partType == partType) return &entry;
    engine::Assets::WarnOnce("BikeTextures:event:" + TypeText(partType),
                             "[BikeTextures] no jump-event entry for part type " + TypeText(partType));
    return nullptr;
}

// Finds the type's row and uses the part id as an index into it: with rarities {0, 2, 1}, id 1
// gives 2 and id 3 gives 0. The first row of the type decides, even when the id does not fit it. A
// 0 can therefore mean either a stock part or a failed lookup.
int BikeTexturesSO::RarityOf(PartType partType, int partId) {
    const auto& content = Content::data;
    const PartsRarity* table = content ? content->rarity.get() : nullptr;
    if (!table) {
        engine::Assets::WarnOnce("BikeTextures:nocontent", "[BikeTextures] no part rarities; stock textures");
        return 0;
    }
    for (const auto& row : table->partsRarity) {
        if (row.partTypeEnum() != partType) continue;
        if (partId < 0 || static_cast<std::size_t>(partId) >= row.rarity.size()) {
            engine::Assets::WarnOnce(
                "BikeTextures:partid:" + TypeText(partType) + ":" + NumberFormat::ToString(partId),
                "[BikeTextures] part id " + NumberFormat::ToString(partId) +
                    " outside the rarities of part type " + TypeText(partType) + "; stock texture");
            return 0;
        }
        int rarity = row.rarity[static_cast<std::size_t>(partId)];
        // The value becomes an index into the texture lists, so it is checked here as well as the
        // id that led to it.
        if (rarity < 0 || rarity >= kRarityCount) {
            engine::Assets::WarnOnce(
                "BikeTextures:rarity:" + NumberFormat::ToString(rarity),
                "[BikeTextures] rarity " + NumberFormat::ToString(rarity) + " is no rarity; stock texture");
            return 0;
        }
        return rarity;
    }
    engine::Assets::WarnOnce(
        "BikeTextures:norow:" + TypeText(partType),
        "[BikeTextures] no rarities for part type " + TypeText(partType) + "; stock texture");
    return 0;
}

void BikeTexturesSO::TextureForRarity(engine::Material& material, const PartMaterial& part,
                                      int rarity) const {
    // The override replaces the common list as a whole, not entry by entry. With two override
    // textures and rarity 3, Pick falls back to the first override, not to the common texture for
    // rarity 3.
    const auto& list = part.overrideRarityTextures.empty() ? rarityTextures : part.overrideRarityTextures;
    if (const TextureName* name = Pick(list, rarity, "rarity")) ColourAndEmission(material, *name);
    // Without override normals the bump slot is left alone, so a normal map written to this
    // material earlier stays on it.
    if (part.overrideRarityNormals.empty()) return;
    if (const TextureName* normal = Pick(part.overrideRarityNormals, rarity, "normal"))
        material.SetTexture(kBumpMap, NamedTexture(*normal));
}

// The integer here is a rarity, while the overload that takes a material expects a part id;
// passing one for the other still compiles.
void BikeTexturesSO::SetTexture(PartType partType, int rarity) const {
    const PartMaterial* part = FindPart(partType);
    if (!part) return;
    TextureForRarity(*NamedMaterial(part->menuMaterial), *part, rarity);
}

void BikeTexturesSO::SetTexture(engine::Material& material, PartType partType, int partId) const {
    const PartMaterial* part = FindPart(partType);
    if (!part) return;
    TextureForRarity(material, *part, RarityOf(partType, partId));
}

// Hands out the registered material itself, so a caller that wants its own textures must copy it
// before writing.
std::shared_ptr<engine::Material> BikeTexturesSO::GetTemplateMat(PartType partType) const {
    const PartMaterial* part = FindPart(partType);
    return part ? NamedMaterial(part->material) : nullptr;
}

void BikeTexturesSO::SetBikerTexture(engine::Material& material, bool isControlling) const {
    const TextureName* drawn = nullptr;
    if (!opponentBikerTextures.empty()) {
        // The index is used unchecked, which relies on Range leaving out its upper bound. The draw
        // comes before isControlling is consulted, so both kinds of rider use up one number; an
        // empty list uses none.
        int index = engine::Random::Range(0, static_cast<int>(opponentBikerTextures.size()));
        drawn = &opponentBikerTextures[static_cast<std::size_t>(index)];
    } else if (!isControlling) {
        engine::Assets::WarnOnce("BikeTextures:noopponents",
                                 "[BikeTextures] no opponent rider textures; the player's texture is used");
    }
    ColourAndEmission(material, isControlling || !drawn ? playerBikerTexture : *drawn);
}

// An empty override texture means the common event texture, whereas an empty override normal
// leaves the bump slot as it was.
void BikeTexturesSO::SetJumpEventTextureInGame(engine::Material& material, PartType partType) const {
    const PartSingleTexture* part = FindJumpEventPart(partType);
    if (!part) return;
    ColourAndEmission(material,
                      part->overrideRarityTexture.empty() ? jumpEventTexture : part->overrideRarityTexture);
    if (!part->overrideRarityNormal.empty())
        material.SetTexture(kBumpMap, NamedTexture(part->overrideRarityNormal));
}

// Writes to menu materials by name, as the rarity overload of SetTexture does, so where both name
// the same material the later call wins. A type without an entry is skipped and the rest are still
// textured.
void BikeTexturesSO::SetJumpEventTexture() const {
    for (int type = 0; type < kPartTypeCount; ++type) {
        const PartType partType = static_cast<PartType>(type);
        const PartSingleTexture* part = FindJumpEventPart(partType);
        if (!part) continue;
        SetJumpEventTextureInGame(*NamedMaterial(part->menuMaterial), partType);
    }
}
