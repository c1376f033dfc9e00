#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace QEL::Localization {

class LocalizationFontMaterials;

// One language the game offers. `resourceId` names its string table; absent (or null in
// the stored form) it is "main".
struct Language {
    std::string id;
    std::optional<std::string> resourceId;
    std::string rawFileName;
};
ENGINE_JSON_FIELDS(Language, id, resourceId, rawFileName)

// Which installed font an OS font definition takes: the first installed font whose name
// holds every part (case-sensitive); no parts match every font.
struct OSFontLocator {
    std::string debugName;
    std::vector<std::string> requiredNameParts;
};
ENGINE_JSON_FIELDS(OSFontLocator, debugName, requiredNameParts)

struct OSFontDefinition {
    std::string name;
    int size{};
    std::vector<OSFontLocator> locators;
    // Only the editor uses it.
    std::string font;
};
ENGINE_JSON_FIELDS(OSFontDefinition, name, size, locators, font)

// Where a custom font keeper finds one font: the keeper's name, the font's name and its
// resource path.
struct CustomFontLocator {
    std::string keeperName;
    std::string fontName;
    std::string fontPath;
};
ENGINE_JSON_FIELDS(CustomFontLocator, keeperName, fontName, fontPath)

// The languages, fonts and font keepers of the game, the resource "LocalizationSettings".
struct LocalizationSettings {
    // A new settings asset's languages: 17 ids whose three fields all equal the id.
    static std::vector<Language> DefaultLanguages();

    std::vector<Language> languages = DefaultLanguages();
    // Read by the editor's importer only.
    std::string rawTranslationsPath;
    // The fonts shipped with the game, by name.
    std::vector<std::string> fonts;
    std::vector<OSFontDefinition> osFonts;
    // The resource path of the font materials asset; empty for none.
    std::string fontMaterials;
    std::vector<CustomFontLocator> customFonts;
    // One font keeper of each kind named here is made at start-up.
    std::vector<std::string> customKeepers;
    // The ids of `languages`, rebuilt whenever its count differs from theirs.
    std::vector<std::string> allDefinedLanguages;

    // The asset `fontMaterials` names, loaded with the settings (none when unnamed or missing).
    std::shared_ptr<LocalizationFontMaterials> fontMaterialsAsset;

    bool HasLanguage(const std::string& langId) const;
    // The first language with this id, or null.
    const Language* GetLanguage(const std::string& langId) const;
    // That language's resource id; none when the language is not defined (or its
    // resource id is absent).
    std::optional<std::string> GetLanguageResourceName(const std::string& langId) const;
    const std::vector<std::string>& AllDefinedLanguages();

    // The resource "LocalizationSettings", read by the field-name utility; null (logged)
    // when missing or not JSON.
    static std::shared_ptr<LocalizationSettings> Load();
};
ENGINE_JSON_FIELDS(LocalizationSettings, languages, rawTranslationsPath, fonts, osFonts, fontMaterials,
                   customFonts, customKeepers, allDefinedLanguages)

}  // namespace QEL::Localization
