#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace QEL::Localization {

// The materials that draw text with the current language's glyph atlas.
class LocalizationFontMaterials {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;

    // Sets the main texture of every material to `texture`.
    void SetFontTexture(const std::shared_ptr<engine::Texture>& texture);

    // The asset at `resourcePath`: {"materials": [material names]}, each looked up among
    // the engine's named materials (a missing one is warned of and left out). Null
    // (logged) when the resource is missing or not JSON.
    static std::shared_ptr<LocalizationFontMaterials> Load(const std::string& resourcePath);
};

}  // namespace QEL::Localization
