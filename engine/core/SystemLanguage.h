#pragma once

#include <string_view>

namespace engine {

// The language the device runs in, as the platform reports it. Unknown when it cannot be
// told (no locale, or one the platform does not name).
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

// The enumeration name ("German", "Unknown").
std::string_view SystemLanguageName(SystemLanguage language);
// The language of a locale as a POSIX system or a device writes it: "de", "de_DE.UTF-8",
// "pt-BR", "zh_TW" (a Chinese locale of Taiwan, Hong Kong or Macau, or written with the
// script "Hant", is ChineseTraditional; "zh_CN", "zh_SG" and "Hans" ChineseSimplified; bare
// "zh" Chinese). Letter case does not matter. "C", "POSIX", an empty text or a code that
// names no language of the list: Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace engine
