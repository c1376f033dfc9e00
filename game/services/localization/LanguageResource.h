#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace QEL::Localization {

// A custom font a language needs: which keeper loads it, and its name.
struct CustomFontName {
    std::string keeperName;
    std::string fontName;
};
ENGINE_JSON_FIELDS(CustomFontName, keeperName, fontName)

// One text: plain, or a composite format with numbered placeholders ({0} the first
// argument). `sizeMod` scales the font size of the labels that show it.
struct LocalizedText {
    std::string id;
    std::string text;
    float sizeMod = 1.0f;
};
ENGINE_JSON_FIELDS(LocalizedText, id, text, sizeMod)

// One language's string table, the resource "Languages/langres-<resource id>".
struct LanguageResource {
    std::string fontName;
    std::vector<CustomFontName> customFontNames;
    std::vector<LocalizedText> localizedStrings;

    // The table's resource name ("langres-de"); not stored.
    std::string name;

    // "Languages/" + `tableName`, read by the field-name utility. A size factor that is 0,
    // negative or not a number reads 1 (logged). Null (logged) when missing or not JSON.
    static std::shared_ptr<LanguageResource> Load(const std::string& tableName);
};
ENGINE_JSON_FIELDS(LanguageResource, fontName, customFontNames, localizedStrings)

enum class LanguageLoadResult { None = 0, StayedSame = 1, LoadedNew = 2, Error = 3 };

}  // namespace QEL::Localization
