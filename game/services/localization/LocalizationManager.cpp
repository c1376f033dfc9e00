/*
 * Keeps the current language, its texts and its fonts in one shared state, set up on first use.
 * Public calls reach that state through Ready, which runs Init once; Init loads the settings,
 * makes the font keepers and switches to the starting language. SwitchTo settles which language to
 * use and saves it, and LoadLang reads the table, then fills the texts and loads the fonts.
 * Switching does not redraw labels: RefreshLabels has to be called afterwards.
 */
#include "game/services/localization/LocalizationManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"
#include "engine/render/Material.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Font.h"
#include "game/services/localization/LabelInterfaces.h"
#include "game/services/localization/LocalizationFontMaterials.h"
#include "game/services/localization/LocalizationUtils.h"
#include "game/services/localization/TextIndex.h"

namespace QEL::Localization {

namespace {

struct State {
    // Says that set-up was attempted, while `initialized` says that Init got to its end. They
    // differ when the settings are missing or Init throws.
    bool setUp = false;
    bool initialized = false;
    std::string currentLangId = "en";
    std::shared_ptr<LocalizationSettings> settings;
    std::shared_ptr<LanguageResource> langResource;
    TextIndex localizedStrings;
    std::shared_ptr<engine::Font> currentFont;
    std::map<std::string, std::unique_ptr<CustomFontKeeper>> customFontKeepers;
};

State& S() {
    static State state;
    return state;
}

// Replaces the whole state, so the next use sets the manager up again from the settings and the
// saved language.
[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] { S() = State{}; });

void Log(std::string_view message) {
    engine::Debug::LogError("[LocalizationManager] " + std::string(message));
}

// The set-up on the first use of the manager.
State& Ready() {
    State& s = S();
    if (!s.setUp) {
        // Set before Init runs, because Init calls SwitchTo, which calls Ready again; otherwise
        // the two would recurse without end.
        s.setUp = true;
        try {
            LocalizationManager::Init();
        } catch (const std::exception& e) {
            // The manager stays as far as it got.
            Log(std::string("set-up failed: ") + e.what());
        }
    }
    return s;
}

// A resource id "de" gives "langres-de"; a language without one gives "langres-main", so several
// languages can share a table.
std::string TableNameOf(const State& s, const std::string& langId) {
    std::optional<std::string> resourceId;
    if (s.settings) resourceId = s.settings->GetLanguageResourceName(langId);
    return "langres-" + resourceId.value_or("main");
}

}  // namespace

void LocalizationManager::Init() {
    State& s = S();
    // Needed when Init is called directly: the nested Ready in SwitchTo must not start a second
    // set-up.
    s.setUp = true;
    if (s.initialized) return;
    s.settings = LocalizationSettings::Load();
    // `initialized` stays false here, so a direct call to Init tries again, while Ready does not.
    if (!s.settings) {
        Log("no settings: every text reads " + std::string(kMissing));
        return;
    }
    for (const auto& kind : s.settings->customKeepers) {
        auto keeper = FontKeeperKinds::Make(kind);
        if (!keeper) {
            Log("no font keeper kind \"" + kind + "\"; skipped");
            continue;
        }
        std::string name = keeper->Name();
        // Filed under the keeper's own name, not the kind; a second keeper with the same name
        // replaces the first.
        s.customFontKeepers[name] = std::move(keeper);
    }
    const bool saved = engine::Preferences::HasKey(kPrefKey);
    // A saved choice wins over the device's language.
    const std::string start =
        saved ? engine::Preferences::GetString(kPrefKey) : LocalizationUtils::GetSystemLanguageId("en");
    // Only a table that cannot be read needs this second try; a language the settings lack already
    // falls back to "en" inside SwitchTo.
    if (SwitchTo(start) == LanguageLoadResult::Error && start != "en") {
        Log("the table of \"" + start + "\" cannot be read; starting in \"en\"");
        SwitchTo("en");
    }
    if (s.langResource == nullptr)
        Log("no string table could be read: every text reads " + std::string(kMissing));
    s.initialized = true;
}

LanguageLoadResult LocalizationManager::SwitchTo(const std::string& requested) {
    State& s = Ready();
    if (!s.settings) return LanguageLoadResult::None;
    std::string langId = requested;
    // Runs at most twice: an unknown "xx" becomes "en", and if "en" is unknown too, nothing
    // changes.
    while (!s.settings->HasLanguage(langId)) {
        if (langId == "en") return LanguageLoadResult::None;
        langId = "en";
    }
    const LanguageLoadResult result = LoadLang(langId);
    // A failed switch leaves the saved preference as it was.
    if (result == LanguageLoadResult::Error) return result;
    // Saves the language in use, which is "en" when the requested one was unknown.
    engine::Preferences::SetString(kPrefKey, s.currentLangId);
    engine::Preferences::Save();
    return result;
}

LanguageLoadResult LocalizationManager::LoadLang(const std::string& langId) {
    State& s = S();
    const std::string tableName = TableNameOf(s, langId);
    // Two languages with the same table differ only in their id, so the table is not read again
    // and the fonts stay.
    if (s.langResource && s.langResource->name == tableName) {
        s.currentLangId = langId;
        FillStrings(*s.langResource);
        return LanguageLoadResult::StayedSame;
    }
    // Read the new table before anything changes: one that cannot be read leaves the
    // language, its texts and its fonts as they were.
    auto table = LanguageResource::Load(tableName);
    if (!table) {
        Log("cannot switch to \"" + langId + "\": its table \"" + tableName + "\" cannot be read");
        return LanguageLoadResult::Error;
    }
    s.langResource = std::move(table);
    s.currentLangId = langId;
    FillStrings(*s.langResource);
    // Dropped first, so that if no font can be loaded the labels use the built-in default and not
    // the previous language's font.
    s.currentFont.reset();
    LoadFont(s.langResource->fontName);
    LoadCustomFonts(*s.langResource);
    return LanguageLoadResult::LoadedNew;
}

void LocalizationManager::FillStrings(const LanguageResource& table) {
    // A later entry with the same id replaces the earlier one.
    S().localizedStrings.Fill(table.localizedStrings);
}

// Tries three sources in turn: the fonts listed in the settings, an installed font matching the
// definition of that name, then a general system font at size 60. Returns false and leaves the
// current font alone when all fail. The settings must be loaded, which SwitchTo checks before it
// gets here.
bool LocalizationManager::LoadFont(const std::string& name) {
    State& s = S();
    const LocalizationSettings& settings = *s.settings;
    std::shared_ptr<engine::Font> font;
    if (std::find(settings.fonts.begin(), settings.fonts.end(), name) != settings.fonts.end())
        font = std::make_shared<engine::Font>(name);
    if (!font) {
        auto def = std::find_if(settings.osFonts.begin(), settings.osFonts.end(),
                                [&](const OSFontDefinition& d) { return d.name == name; });
        if (def != settings.osFonts.end()) {
            const auto installed = engine::Font::GetOSInstalledFontNames();
            // Locators are tried in order, and the first with a match decides.
            for (const auto& locator : def->locators) {
                auto match =
                    std::find_if(installed.begin(), installed.end(), [&](const std::string& fontName) {
                        // All parts must occur in the name, in any order and with matching case:
                        // {"Noto", "CJK"} accepts "Noto Sans CJK JP" but not "Noto Sans". A
                        // locator without parts accepts the first installed font.
                        return std::all_of(locator.requiredNameParts.begin(), locator.requiredNameParts.end(),
                                           [&](const std::string& part) {
                                               return fontName.find(part) != std::string::npos;
                                           });
                    });
                if (match != installed.end()) {
                    font = engine::Font::CreateDynamicFontFromOSFont(*match, def->size);
                    break;
                }
            }
        }
    }
    if (!font) font = engine::Font::CreateDynamicFontFromOSFont({"Roboto", "SF", "Arial"}, 60);
    if (!font) return false;
    // Comes before the move below, which leaves `font` empty. The shared materials must draw from
    // the new font's atlas.
    if (settings.fontMaterialsAsset)
        settings.fontMaterialsAsset->SetFontTexture(font->material()->mainTexture());
    s.currentFont = std::move(font);
    return true;
}

void LocalizationManager::LoadCustomFonts(const LanguageResource& table) {
    State& s = S();
    for (const auto& wanted : table.customFontNames) {
        auto keeper = s.customFontKeepers.find(wanted.keeperName);
        if (keeper == s.customFontKeepers.end()) continue;
        const auto& locators = s.settings->customFonts;
        // Both names have to match, since two keepers may each have a font of the same name. An
        // entry without a keeper or locator is skipped silently.
        auto locator = std::find_if(locators.begin(), locators.end(), [&](const CustomFontLocator& l) {
            return l.keeperName == wanted.keeperName && l.fontName == wanted.fontName;
        });
        if (locator == locators.end()) continue;
        keeper->second->LoadFont(locator->fontPath);
    }
}

const std::string& LocalizationManager::GetText(std::string_view id) {
    // Static because the function returns a reference, which must outlive the call. Treat a
    // returned reference as good only until the next language switch.
    static const std::string missing = kMissing;
    const LocalizedText* entry = Get(id);
    return entry ? entry->text : missing;
}

std::string LocalizationManager::GetText(std::string_view id, const std::vector<std::string>& args) {
    const LocalizedText* entry = Get(id);
    return entry ? Format(*entry, args) : std::string(kMissing);
}

std::string LocalizationManager::Format(const LocalizedText& entry, const std::vector<std::string>& args) {
    std::vector<engine::FormatArg> formatArgs(args.begin(), args.end());
    // Arguments are passed as text: "Level {0}" with {"7"} gives "Level 7". A failed format gives
    // the marker text in place of an error.
    auto text = engine::FormatComposite(entry.text, formatArgs);
    return text ? *text : std::string(kBadFormat);
}

bool LocalizationManager::Has(std::string_view id) { return Get(id) != nullptr; }

const LocalizedText* LocalizationManager::Get(std::string_view id) {
    return Ready().localizedStrings.Find(id);
}

bool LocalizationManager::HasLanguage(const std::string& langId) {
    const State& s = Ready();
    return s.settings && s.settings->HasLanguage(langId);
}

std::vector<std::string> LocalizationManager::GetAllDefinedLanguages() {
    State& s = Ready();
    return s.settings ? s.settings->AllDefinedLanguages() : std::vector<std::string>{};
}

const std::string& LocalizationManager::CurrentLangId() { return Ready().currentLangId; }

void LocalizationManager::SetCurrentLangId(const std::string& langId) {
    // Choosing the current language again neither reloads nor saves anything.
    if (langId != CurrentLangId()) SwitchTo(langId);
}

std::string LocalizationManager::SystemLangId() { return LocalizationUtils::GetSystemLanguageId("en"); }

const std::shared_ptr<engine::Font>& LocalizationManager::CurrentFont() { return Ready().currentFont; }

void LocalizationManager::SetCurrentFont(std::shared_ptr<engine::Font> font) {
    // Lasts until a switch loads a new table, which replaces the font.
    Ready().currentFont = std::move(font);
}

std::string LocalizationManager::CurrentTableName() {
    const State& s = Ready();
    return s.langResource ? s.langResource->name : std::string();
}

std::size_t LocalizationManager::TextCount() { return Ready().localizedStrings.size(); }

void LocalizationManager::RefreshLabels() {
    // Finishes the set-up before the labels are collected and drawn.
    Ready();
    for (IFontLabel* label : LocalizationUtils::GetAllSceneFontLabels()) label->Refresh();
}

CustomFontKeeper* LocalizationManager::GetFontKeeper(const std::string& name) {
    auto& keepers = Ready().customFontKeepers;
    auto it = keepers.find(name);
    // The manager keeps ownership; the pointer ends with the state at a static reset.
    return it == keepers.end() ? nullptr : it->second.get();
}

}  // namespace QEL::Localization
