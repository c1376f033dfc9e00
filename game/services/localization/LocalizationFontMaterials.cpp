/*
 * Builds a list of engine materials from a stored list of names, then points them all at one
 * texture on request. The materials are shared, so a texture change shows wherever they are used.
 */
#include "game/services/localization/LocalizationFontMaterials.h"

#include "engine/render/Material.h"
#include "game/core/config/AssetLoader.h"

namespace QEL::Localization {

namespace {
struct StoredFontMaterials {
    std::vector<std::string> materials;
};
ENGINE_JSON_FIELDS(StoredFontMaterials, materials)
}  // namespace

void LocalizationFontMaterials::SetFontTexture(const std::shared_ptr<engine::Texture>& texture) {
    for (const auto& material : materials)
        if (material) material->SetMainTexture(texture);
}

std::shared_ptr<LocalizationFontMaterials> LocalizationFontMaterials::Load(const std::string& resourcePath) {
    auto stored = AssetLoader::TryLoad<StoredFontMaterials>(resourcePath);
    if (!stored) return nullptr;
    auto asset = std::make_shared<LocalizationFontMaterials>();
    // Order is kept but missing names leave no gap, so positions may differ from the stored list.
    for (const auto& name : stored->materials)
        if (auto material = engine::Material::Find(name)) asset->materials.push_back(std::move(material));
    return asset;
}

}  // namespace QEL::Localization
