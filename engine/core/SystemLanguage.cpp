/*
 * Converts between SystemLanguage values, their names and locale texts by linear search through
 * constant tables. A locale is cut down to its language code and the rest after the separator;
 * Chinese is settled from that rest, other codes by the main table and then by the list of
 * alternative codes. What matches nowhere becomes Unknown.
 */
#include "engine/core/SystemLanguage.h"

#include <array>
#include <string>
#include <utility>

#include "engine/format/AsciiText.h"

namespace engine {

namespace {

struct Entry {
    SystemLanguage language;
    std::string_view name;
    std::string_view code;  // ISO 639-1, empty when the language has none of its own
};

// The array's size is deduced from the entries. A language added to the enumeration needs an entry
// here, or its name comes out as "Unknown" and its code is not recognised.
constexpr std::array kLanguages{
    Entry{SystemLanguage::Afrikaans, "Afrikaans", "af"},
    Entry{SystemLanguage::Arabic, "Arabic", "ar"},
    Entry{SystemLanguage::Basque, "Basque", "eu"},
    Entry{SystemLanguage::Belarusian, "Belarusian", "be"},
    Entry{SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    Entry{SystemLanguage::Catalan, "Catalan", "ca"},
    Entry{SystemLanguage::Chinese, "Chinese", "zh"},
    Entry{SystemLanguage::Czech, "Czech", "cs"},
    Entry{SystemLanguage::Danish, "Danish", "da"},
    Entry{SystemLanguage::Dutch, "Dutch", "nl"},
    Entry{SystemLanguage::English, "English", "en"},
    Entry{SystemLanguage::Estonian, "Estonian", "et"},
    Entry{SystemLanguage::Faroese, "Faroese", "fo"},
    Entry{SystemLanguage::Finnish, "Finnish", "fi"},
    Entry{SystemLanguage::French, "French", "fr"},
    Entry{SystemLanguage::German, "German", "de"},
    Entry{SystemLanguage::Greek, "Greek", "el"},
    Entry{SystemLanguage::Hebrew, "Hebrew", "he"},
    Entry{SystemLanguage::Hungarian, "Hungarian", "hu"},
    Entry{SystemLanguage::Icelandic, "Icelandic", "is"},
    Entry{SystemLanguage::Indonesian, "Indonesian", "id"},
    Entry{SystemLanguage::Italian, "Italian", "it"},
    Entry{SystemLanguage::Japanese, "Japanese", "ja"},
    Entry{SystemLanguage::Korean, "Korean", "ko"},
    Entry{SystemLanguage::Latvian, "Latvian", "lv"},
    Entry{SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    Entry{SystemLanguage::Norwegian, "Norwegian", "no"},
    Entry{SystemLanguage::Polish, "Polish", "pl"},
    Entry{SystemLanguage::Portuguese, "Portuguese", "pt"},
    Entry{SystemLanguage::Romanian, "Romanian", "ro"},
    Entry{SystemLanguage::Russian, "Russian", "ru"},
    Entry{SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    Entry{SystemLanguage::Slovak, "Slovak", "sk"},
    Entry{SystemLanguage::Slovenian, "Slovenian", "sl"},
    Entry{SystemLanguage::Spanish, "Spanish", "es"},
    Entry{SystemLanguage::Swedish, "Swedish", "sv"},
    Entry{SystemLanguage::Thai, "Thai", "th"},
    Entry{SystemLanguage::Turkish, "Turkish", "tr"},
    Entry{SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    Entry{SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    Entry{SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    Entry{SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    Entry{SystemLanguage::Unknown, "Unknown", ""},
};

// Codes that older systems still write for a language of the list.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 6> kOtherCodes{{
    {"iw", SystemLanguage::Hebrew},
    {"in", SystemLanguage::Indonesian},
    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},
    {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian},
}};

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& e : kLanguages)
        if (e.language == language) return e.name;
    return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // "de_DE.UTF-8@euro": the encoding and modifier say nothing of the language.
    if (auto cut = locale.find_first_of(".@"); cut != std::string_view::npos) locale = locale.substr(0, cut);
    // Kept in a named local because view, code and rest all point into it.
    const std::string text = ascii::ToLower(locale);
    const std::string_view view(text);
    const auto sep = view.find_first_of("_-");
    // For "pt-BR" the lowered text is "pt-br", sep is 2, code is "pt" and rest is "br". Without a
    // separator, code is the whole text.
    const std::string_view code = view.substr(0, sep);
    // The npos case needs its own branch: npos + 1 wraps to 0, so bare "zh" would get "zh" as its
    // rest and be taken for Simplified.
    const std::string_view rest = sep == std::string_view::npos ? std::string_view() : view.substr(sep + 1);
    if (code.empty()) return SystemLanguage::Unknown;
    if (code == "zh") {
        if (rest.empty()) return SystemLanguage::Chinese;
        // The script may stand among other parts, as in "zh-Hant-HK", so it is searched for, while
        // a region must be the whole rest. "zh-Hans-HK" therefore stays Simplified.
        if (rest.find("hant") != std::string_view::npos || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // Entries without a code are passed over, and the match is exact: "de" is German, but "deu"
    // falls through to Unknown.
    for (const auto& e : kLanguages)
        if (!e.code.empty() && e.code == code) return e.language;
    for (const auto& [other, language] : kOtherCodes)
        if (other == code) return language;
    return SystemLanguage::Unknown;
}

}  // namespace engine
