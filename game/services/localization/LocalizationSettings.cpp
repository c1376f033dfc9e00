/*
 * Looks up the languages the game offers and loads the settings that list them. The lookups scan
 * `languages` in order, and HasLanguage and GetLanguageResourceName both go through GetLanguage,
 * so with a duplicate id all three answer from the first entry.
 */
#include "game/services/localization/LocalizationSettings.h"

#include <algorithm>

#include "game/core/config/AssetLoader.h"
#include "game/services/localization/LocalizationFontMaterials.h"

namespace QEL::Localization {

std::vector<Language> LocalizationSettings::DefaultLanguages() {
    std::vector<Language> out;
    for (const char* id : {"en", "pl", "es", "id", "th", "pt", "vi", "it", "fr", "zh-CHT", "de", "tr", "ja",
                           "ko", "ru", "hu", "nl"})
        out.push_back({id, std::string(id), id});
    return out;
}

bool LocalizationSettings::HasLanguage(const std::string& langId) const {
    return GetLanguage(langId) != nullptr;
}

const Language* LocalizationSettings::GetLanguage(const std::string& langId) const {
    auto it =
        std::find_if(languages.begin(), languages.end(), [&](const Language& l) { return l.id == langId; });
    // The pointer aims into `languages`, so adding or removing entries can leave it dangling.
    return it == languages.end() ? nullptr : &*it;
}

std::optional<std::string> LocalizationSettings::GetLanguageResourceName(const std::string& langId) const {
    const Language* language = GetLanguage(langId);
    return language ? language->resourceId : std::nullopt;
}

const std::vector<std::string>& LocalizationSettings::AllDefinedLanguages() {
    // A list read from the asset is used as it stands when its count already agrees.
    if (allDefinedLanguages.size() != languages.size()) {
        allDefinedLanguages.clear();
        for (const auto& l : languages) allDefinedLanguages.push_back(l.id);
    }
    return allDefinedLanguages;
}

std::shared_ptr<LocalizationSettings> LocalizationSettings::Load() {
    auto settings = AssetLoader::TryLoad<LocalizationSettings>("LocalizationSettings");
    // The materials' path is known only once the settings are read, and the loaded asset is not
    // among the JSON fields, so it is attached here.
    if (settings && !settings->fontMaterials.empty())
        settings->fontMaterialsAsset = LocalizationFontMaterials::Load(settings->fontMaterials);
    return settings;
}

}  // namespace QEL::Localization
