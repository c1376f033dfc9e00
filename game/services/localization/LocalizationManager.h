#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/localization/CustomFontKeeper.h"
#include "game/services/localization/LanguageResource.h"
#include "game/services/localization/LocalizationSettings.h"

namespace engine {
class Font;
}

namespace QEL::Localization {

// Every visible text of the game in the player's language. One language at a time: its
// string table, its font and the fonts of the custom font keepers. The language is chosen
// at the first use: the saved choice ("currentLang"), else the device's language, else
// English. Main thread only; everything is static and starts anew with every engine.
//
//     label.text = LocalizationManager::GetText(TextId("lootbox_opened"));
//     LocalizationManager::GetText(TextId("velocity_metric"), {speed});   // "{0} km/h"
//
// A switch that cannot read its table changes nothing and saves nothing (logged).
class LocalizationManager {
public:
    static constexpr const char* kMissing = "#ARGH";
    static constexpr const char* kBadFormat = "#FOARGH";
    static constexpr const char* kPrefKey = "currentLang";

    LocalizationManager() = delete;

    // The text of `id`, or "#ARGH"; the reference holds until the next switch (copy it to
    // keep it longer).
    static const std::string& GetText(std::string_view id);
    // The text of `id` formatted with `args` ({0} the first): "#ARGH" when the id is
    // missing (the arguments are not looked at), "#FOARGH" when the text does not format.
    static std::string GetText(std::string_view id, const std::vector<std::string>& args);
    // An entry's text formatted with `args`, or "#FOARGH".
    static std::string Format(const LocalizedText& entry, const std::vector<std::string>& args);
    static bool Has(std::string_view id);
    // The entry of `id`, or null; valid until the next switch.
    static const LocalizedText* Get(std::string_view id);

    // Switches to a language and saves the choice. An id no language has falls back to
    // "en" (nothing changes when "en" is not defined either); a language whose table
    // cannot be read changes nothing and is not saved (Error).
    static LanguageLoadResult SwitchTo(const std::string& langId);
    static bool HasLanguage(const std::string& langId);
    static std::vector<std::string> GetAllDefinedLanguages();
    static const std::string& CurrentLangId();
    // Switches as SwitchTo does when `langId` differs from the current one.
    static void SetCurrentLangId(const std::string& langId);
    static std::string SystemLangId();

    static const std::shared_ptr<engine::Font>& CurrentFont();
    static void SetCurrentFont(std::shared_ptr<engine::Font> font);
    // The name of the loaded table ("langres-de"), empty before one loads.
    static std::string CurrentTableName();
    // How many texts the loaded table holds.
    static std::size_t TextCount();

    // Redraws every font label in the active scene, inactive ones included.
    static void RefreshLabels();

    static CustomFontKeeper* GetFontKeeper(const std::string& name);
    template <class T>
    static T* GetFontKeeper(const std::string& name) {
        return dynamic_cast<T*>(GetFontKeeper(name));
    }

    // The one-time set-up; runs by itself at the first use of any operation.
    static void Init();

private:
    static LanguageLoadResult LoadLang(const std::string& langId);
    static bool LoadFont(const std::string& name);
    static void LoadCustomFonts(const LanguageResource& table);
    static void FillStrings(const LanguageResource& table);
};

}  // namespace QEL::Localization
