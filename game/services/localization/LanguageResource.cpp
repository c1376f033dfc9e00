#include "game/services/localization/LanguageResource.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/config/AssetLoader.h"

namespace QEL::Localization {

std::shared_ptr<LanguageResource> LanguageResource::Load(const std::string& tableName) {
    const std::string path = "Languages/" + tableName;
    auto table = AssetLoader::TryLoad<LanguageResource>(path);
    if (!table) return nullptr;
    table->name = tableName;
    // A factor that would shrink a label to nothing (or to no number at all) is a slip.
    for (auto& entry : table->localizedStrings) {
        if (std::isfinite(entry.sizeMod) && entry.sizeMod > 0.0f) continue;
        engine::Debug::LogError("[LocalizationManager] \"" + path + "\": \"" + entry.id +
                                "\" has no usable sizeMod; it reads 1");
        entry.sizeMod = 1.0f;
    }
    return table;
}

}  // namespace QEL::Localization
