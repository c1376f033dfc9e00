#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/PartType.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

using MaterialName = std::string;

// One part type's materials: the shared one of the menu bike and the template the race bike
// copies, with the textures by rarity that replace the common ones for this type.
struct PartMaterial {
    PartType partType{};
    MaterialName menuMaterial;
    MaterialName material;
    // By rarity; when not empty it replaces the common rarity textures for this type.
    std::vector<TextureName> overrideRarityTextures;
    // Normal maps by rarity; written only when not empty.
    std::vector<TextureName> overrideRarityNormals;
};
ENGINE_JSON_FIELDS(PartMaterial, partType, menuMaterial, material, overrideRarityTextures,
                   overrideRarityNormals)

// One part type's look in the longest-jump event.
struct PartSingleTexture {
    PartType partType{};
    MaterialName menuMaterial;
    MaterialName material;
    // Replaces the common event texture for this type when set.
    TextureName overrideRarityTexture;
    // Written only when set.
    TextureName overrideRarityNormal;
};
ENGINE_JSON_FIELDS(PartSingleTexture, partType, menuMaterial, material, overrideRarityTexture,
                   overrideRarityNormal)

// The bike's and the rider's materials and textures, all by name ("Tuning/BikeTextures").
// Names resolve through the engine's assets: a material or texture not registered there is
// made under its name and registered, so the menu bike and every other user of a menu
// material share one.
//
// Indices that come from outside (a part id from a recording, a rarity from downloaded
// content) are checked: anything out of range gives the stock texture, logged once.
struct BikeTexturesSO {
    std::vector<PartMaterial> partsMaterials;
    // The common textures, by rarity (stock, common, rare, epic).
    std::vector<TextureName> rarityTextures;
    TextureName playerBikerTexture;
    // At least one; an empty list gives opponents the player's texture.
    std::vector<TextureName> opponentBikerTextures;
    TextureName jumpEventTexture;
    std::vector<PartSingleTexture> jumpEventPartTextures;

    // The asset of this engine run, loaded on first use.
    static std::shared_ptr<BikeTexturesSO> Shared();
    static constexpr const char* kResourcePath = "Tuning/BikeTextures";

    // Textures the part type's shared menu material for a rarity.
    void SetTexture(PartType partType, int rarity) const;
    // Textures `material` for the rarity of the part `partId` of that type in the content.
    void SetTexture(engine::Material& material, PartType partType, int partId) const;
    // The part type's race template material; null (logged once) for a type without an entry.
    std::shared_ptr<engine::Material> GetTemplateMat(PartType partType) const;
    // The rider: the player's texture when controlled, else a uniform draw from the
    // opponents' list (drawn in every case, so the random sequence does not depend on it).
    void SetBikerTexture(engine::Material& material, bool isControlling) const;
    // The event textures on every part type's menu material, types 0 to 7.
    void SetJumpEventTexture() const;
    void SetJumpEventTextureInGame(engine::Material& material, PartType partType) const;

    const PartMaterial* FindPart(PartType partType) const;
    const PartSingleTexture* FindJumpEventPart(PartType partType) const;

    // The rarity the content gives the part: stock (logged once) without content, for an id
    // outside the type's table or for a value that is no rarity.
    static int RarityOf(PartType partType, int partId);

private:
    void TextureForRarity(engine::Material& material, const PartMaterial& part, int rarity) const;
};
ENGINE_JSON_FIELDS(BikeTexturesSO, partsMaterials, rarityTextures, playerBikerTexture, opponentBikerTextures,
                   jumpEventTexture, jumpEventPartTextures)

// The named material of the engine's assets, made and registered when there is none yet.
std::shared_ptr<engine::Material> NamedMaterial(const MaterialName& name);
// The named texture of the engine's assets, a placeholder made and registered when there is
// none yet; null for an empty name.
std::shared_ptr<engine::Texture2D> NamedTexture(const TextureName& name);
