/*
 * Writes small settings and tables into a fresh resource folder, then checks what the static
 * LocalizationManager makes of them: texts and formatting, the start language, switches and their
 * saving, and the font chosen for a language. The parameterised suites run one test body over rows
 * of a case struct, and the rows carry the expected answers. Some tests write their files after
 * SetUp and ask at once, so the manager must not read them before it is first used. Others call
 * Reboot, because device language and installed fonts enter through the engine's configuration,
 * while saved preferences stay on disk across the restart.
 */
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Font.h"
#include "game/services/localization/CustomFontKeeper.h"
#include "game/services/localization/LocalizationManager.h"
#include "tests/game/services/localization/LocalizationFixture.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::SystemLanguage;
using QEL::Localization::LanguageLoadResult;
using QEL::Localization::LocalizationManager;

using LocalizationManagerTest = testing_support::LocalizationTest;

// ---- texts and formatting

struct TextCase {
    std::string name;
    std::string id;
    std::vector<std::string> args;
    // Picks the overload: false calls GetText(id) and leaves args unused. An empty args list could
    // not say this by itself, since it is also a valid argument to the other overload.
    bool withArgs;
    std::string expected;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class GetTextTest : public testing_support::LocalizationTest,
                    public ::testing::WithParamInterface<TextCase> {};

TEST_P(GetTextTest, GivesTheTextOrTheMarker) {
    PutSettings(Lang("en"));
    // Entry pastes its text into the JSON without escaping, so these texts must hold no quotes or
    // backslashes. The id "dup" is written twice on purpose.
    PutTable("en", Entry("plain", "Hello") + "," + Entry("two", "{0} beats {1}") + "," +
                       Entry("third", "{2} of them") + "," + Entry("open", "half {0") + "," +
                       Entry("stray", "odd } brace") + "," + Entry("braces", "{{0}} is {0}") + "," +
                       Entry("dup", "first") + "," + Entry("dup", "second"));
    const TextCase& c = GetParam();
    EXPECT_EQ(c.withArgs ? LocalizationManager::GetText(c.id, c.args) : LocalizationManager::GetText(c.id),
              c.expected);
}

// A format that cannot be filled gives the marker for the whole text, never a half-filled one:
// "{2} of them" with two args needs index 2 where only 0 and 1 exist, so the result is "#FOARGH".
// Doubled braces stand for one literal brace: "{{0}} is {0}" with "7" gives "{0} is 7". Without
// args nothing is parsed, so "{0} beats {1}" comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, GetTextTest,
    ::testing::Values(TextCase{"missing id", "nope", {}, false, "#ARGH"},
                      TextCase{"missing id with args ignores them", "nope", {"a", "b"}, true, "#ARGH"},
                      TextCase{"plain", "plain", {}, false, "Hello"},
                      TextCase{"plain text with args", "plain", {"x"}, true, "Hello"},
                      TextCase{"two placeholders in order", "two", {"Anna", "Bo"}, true, "Anna beats Bo"},
                      TextCase{"placeholder beyond the args", "third", {"a", "b"}, true, "#FOARGH"},
                      TextCase{"unclosed brace", "open", {"a"}, true, "#FOARGH"},
                      TextCase{"stray closing brace", "stray", {"a"}, true, "#FOARGH"},
                      TextCase{"doubled braces", "braces", {"7"}, true, "{0} is 7"},
                      TextCase{"format text without args reads as it is", "two", {}, false, "{0} beats {1}"},
                      TextCase{"a later duplicate wins", "dup", {}, false, "second"}),
    testing_support::CaseName{});

TEST_F(LocalizationManagerTest, HasAndGetFollowTheTable) {
    PutSettings(Lang("en"));
    PutTable("en", Entry("big", "Big", "1.25"));
    EXPECT_TRUE(LocalizationManager::Has("big"));
    // Get answers an unknown id with null, so the pointer is asserted before it is read; a failed
    // ASSERT ends the test here instead of dereferencing null.
    ASSERT_NE(LocalizationManager::Get("big"), nullptr);
    EXPECT_FLOAT_EQ(LocalizationManager::Get("big")->sizeMod, 1.25f);
    EXPECT_FALSE(LocalizationManager::Has("small"));
    EXPECT_EQ(LocalizationManager::Get("small"), nullptr);
}

// ---- the start language and switches

class StartLanguageTest : public testing_support::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // An id and its table name may differ: "jp" reads langres-ja, and "nl" with a null
        // resourceId reads langres-main. Checks of the current or saved language therefore expect
        // the id, not the resource name.
        PutSettings(
            Lang("en") + "," + Lang("de") + "," + Lang("fr") + "," +
            R"({"id": "jp", "resourceId": "ja", "rawFileName": "ja"}, {"id": "nl", "resourceId": null})" +
            "," + Lang("pl"));
        PutTable("en", Entry("hello", "Hello"));
        PutTable("de", Entry("hello", "Hallo"));
        PutTable("fr", Entry("hello", "Bonjour"));
        PutTable("ja", Entry("hello", "こんにちは"));
        PutTable("main", Entry("hello", "Main"));
        // "pl" is defined, but its table is not shipped.
    }
    // The language is stored before the restart because Configure copies the field into the
    // engine's configuration; set afterwards, it would have no effect until the next Reboot.
    void Boot(SystemLanguage language) {
        systemLanguage = language;
        Reboot();
    }
    // Reads the preference itself and not the manager's state, so a language that was switched but
    // not saved shows up. The default "(none)" marks a key that was never written.
    static std::string Saved() { return engine::Preferences::GetString("currentLang", "(none)"); }
};

struct StartCase {
    std::string name;
    std::string saved;  // empty: nothing saved
    SystemLanguage system;
    // Expected both as the current id and as the saved preference after the start.
    std::string lang;
    std::string text;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartLanguageCases : public StartLanguageTest, public ::testing::WithParamInterface<StartCase> {};

// Each start must leave the chosen id in the preferences, even when it came from the device
// language or from a fallback. The next start then finds it as a saved choice.
TEST_P(StartLanguageCases, ChoosesAndSavesTheStartLanguage) {
    const StartCase& c = GetParam();
    if (!c.saved.empty()) {
        engine::Preferences::SetString("currentLang", c.saved);
        // The choice has to be on disk before Boot, since the restart carries over only what is
        // stored there.
        engine::Preferences::Save();
    }
    Boot(c.system);
    EXPECT_EQ(LocalizationManager::GetText("hello"), c.text);
    EXPECT_EQ(LocalizationManager::CurrentLangId(), c.lang);
    EXPECT_EQ(Saved(), c.lang);
}

// A saved id goes before the device language, even when it turns out to be unusable. With
// "../../etc" saved on a German device the result is "en", not "de", and "en" replaces the saved
// text. The same happens with "pl", which is defined but has no table. The device language counts
// only when nothing is saved, and an unmapped one ends in English too.
INSTANTIATE_TEST_SUITE_P(
    Start, StartLanguageCases,
    ::testing::Values(
        StartCase{"saved choice beats the device", "fr", SystemLanguage::German, "fr", "Bonjour"},
        StartCase{"device language", "", SystemLanguage::German, "de", "Hallo"},
        StartCase{"japanese device reads japanese", "", SystemLanguage::Japanese, "jp", "こんにちは"},
        StartCase{"unmapped device language", "", SystemLanguage::Swedish, "en", "Hello"},
        StartCase{"unknown device language", "", SystemLanguage::Unknown, "en", "Hello"},
        StartCase{"saved text no language defines", "../../etc", SystemLanguage::German, "en", "Hello"},
        StartCase{"null resource id reads main", "nl", SystemLanguage::Unknown, "nl", "Main"},
        StartCase{"unreadable table falls back to english", "pl", SystemLanguage::German, "en", "Hello"}),
    testing_support::CaseName{});

TEST_F(StartLanguageTest, AnUnreadableStartTableIsLoggedAndEnglishIsUsed) {
    // Capturing starts before Boot so that errors logged during the restart are counted. Here "pl"
    // comes from the device language and not from a saved choice, and it must take the same way
    // back to English.
    engine::LogCapture log;
    Boot(SystemLanguage::Polish);
    EXPECT_EQ(LocalizationManager::GetText("hello"), "Hello");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "starting in \"en\""));
}

// A failed switch must leave the old state whole: table, current id and preference all stay
// German. The new table therefore has to be read successfully before anything of the old one is
// given up.
TEST_F(StartLanguageTest, ASwitchToAMissingTableChangesAndSavesNothing) {
    Boot(SystemLanguage::German);
    engine::LogCapture log;
    EXPECT_EQ(LocalizationManager::SwitchTo("pl"), LanguageLoadResult::Error);
    EXPECT_EQ(LocalizationManager::CurrentLangId(), "de");
    EXPECT_EQ(LocalizationManager::GetText("hello"), "Hallo");
    EXPECT_EQ(Saved(), "de");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "langres-pl"));
}

// An undefined id is treated differently from a defined one without a table: "xx" is replaced by
// English and the switch succeeds, while "pl" returns Error and changes nothing.
TEST_F(StartLanguageTest, AnUndefinedIdSwitchesToEnglishAndSavesIt) {
    Boot(SystemLanguage::German);
    EXPECT_EQ(LocalizationManager::SwitchTo("xx"), LanguageLoadResult::LoadedNew);
    EXPECT_EQ(LocalizationManager::CurrentLangId(), "en");
    EXPECT_EQ(Saved(), "en");
    // The setter does the full switch: it loads the French table and saves the id, as the next two
    // checks show.
    LocalizationManager::SetCurrentLangId("fr");
    EXPECT_EQ(LocalizationManager::GetText("hello"), "Bonjour");
    EXPECT_EQ(Saved(), "fr");
}

// A font set by hand lasts only as long as the table does. Switching to "de" while German is
// loaded returns StayedSame and keeps it; switching to "fr" returns LoadedNew and chooses a font
// again. The checks compare pointers, so another font of the same name would not pass.
TEST_F(StartLanguageTest, TheSameTableIsReadAgainAndKeepsTheFonts) {
    Boot(SystemLanguage::German);
    auto font = std::make_shared<engine::Font>("Chosen");
    LocalizationManager::SetCurrentFont(font);
    EXPECT_EQ(LocalizationManager::SwitchTo("de"), LanguageLoadResult::StayedSame);
    EXPECT_EQ(LocalizationManager::CurrentFont(), font);
    EXPECT_EQ(LocalizationManager::SwitchTo("fr"), LanguageLoadResult::LoadedNew);
    EXPECT_NE(LocalizationManager::CurrentFont(), font);
}

TEST_F(StartLanguageTest, DefinedLanguagesAreCaseSensitiveAndInListOrder) {
    Boot(SystemLanguage::Unknown);
    EXPECT_TRUE(LocalizationManager::HasLanguage("jp"));
    EXPECT_FALSE(LocalizationManager::HasLanguage("JP"));
    // "pl" is listed although its table cannot be read: being defined depends on the settings
    // alone.
    EXPECT_EQ(LocalizationManager::GetAllDefinedLanguages(),
              (std::vector<std::string>{"en", "de", "fr", "jp", "nl", "pl"}));
    // An unknown device language gives an id that the settings do not define, which is why such a
    // start ends in English.
    EXPECT_EQ(LocalizationManager::SystemLangId(), "xx");
}

TEST_F(LocalizationManagerTest, WithoutSettingsEveryTextIsMissingAndThatIsLogged) {
    engine::LogCapture log;
    EXPECT_EQ(LocalizationManager::GetText("hello"), "#ARGH");
    // None tells "nothing to switch with" apart from Error, which stands for a defined language
    // whose table failed to load.
    EXPECT_EQ(LocalizationManager::SwitchTo("en"), LanguageLoadResult::None);
    EXPECT_EQ(LocalizationManager::CurrentFont(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no settings"));
}

// Two failures in turn: first settings that break off in the middle, then good settings with a
// broken English table. In the second case English is itself the fallback, so no language is left
// and texts give the missing marker.
TEST_F(LocalizationManagerTest, MalformedSettingsOrTablesAreLoggedNeverACrash) {
    Put("LocalizationSettings.json", "{\"languages\": [");
    engine::LogCapture log;
    EXPECT_EQ(LocalizationManager::GetText("hello"), "#ARGH");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unreadable asset LocalizationSettings"));
    PutSettings(Lang("en"));
    Put("Languages/langres-en.json", "not json");
    // The broken settings have already been read by the first GetText, so the corrected ones are
    // picked up only after a restart. The log capture goes on across it.
    Reboot();
    EXPECT_EQ(LocalizationManager::GetText("hello"), "#ARGH");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unreadable asset Languages/langres-en"));
}

// The factor multiplies a label's size, so 0 or -2 would give a size of zero or below. Both become
// 1 with one error each, while 0.5 is kept.
TEST_F(LocalizationManagerTest, ASizeFactorThatIsNoPositiveNumberReadsOneLogged) {
    PutSettings(Lang("en"));
    PutTable("en", Entry("zero", "a", "0") + "," + Entry("negative", "b", "-2") + "," +
                       Entry("null", "c", "null") + "," + Entry("fine", "d", "0.5"));
    engine::LogCapture log;
    for (const char* id : {"zero", "negative", "null"})
        EXPECT_FLOAT_EQ(LocalizationManager::Get(id)->sizeMod, 1.0f);
    EXPECT_FLOAT_EQ(LocalizationManager::Get("fine")->sizeMod, 0.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);  // null is no value at all: the default 1
}

// ---- fonts

class FontChainTest : public testing_support::LocalizationTest {
protected:
    void Boot(const std::string& fontName, std::vector<std::string> installed) {
        installedFonts = std::move(installed);
        // Locators are tried in their listed order, and that order outweighs the order of
        // installed fonts. With "Noto Sans" and "Noto Sans CJK Bold" installed, the first name
        // would fit only the second locator, so "bold cjk" wins with the second name.
        PutSettings(Lang("en"), R"("fonts": ["Shipped Sans"],
            "osFonts": [{"name": "Device Sans", "size": 42, "locators": [
                {"debugName": "bold cjk", "requiredNameParts": ["CJK", "Bold"]},
                {"debugName": "any noto", "requiredNameParts": ["Noto"]}]}],
            "customFonts": [{"keeperName": "tmpro", "fontName": "Kit", "fontPath": "Fonts/Kit SDF"}],
            "customKeepers": ["tmpro", "no such kind"])");
        // Only the first pair can be resolved. The others name a keeper that does not exist and a
        // font missing from customFonts; neither may stop the load or clear the font that the
        // first pair gave to "tmpro".
        PutTable("en", Entry("a", "A"), fontName, R"([{"keeperName": "tmpro", "fontName": "Kit"},
            {"keeperName": "absent", "fontName": "Kit"}, {"keeperName": "tmpro", "fontName": "Unlisted"}])");
        Put("Fonts/Kit SDF.txt", "kit font");
        Reboot();
    }
    // Joins name and size so that one comparison also shows where the font came from: 42 is the
    // size set for "Device Sans", shipped fonts report 0, and the fallback to installed fonts
    // gives 60.
    static std::string Current() {
        const auto& f = LocalizationManager::CurrentFont();
        return f ? f->name() + "@" + std::to_string(f->size()) : "none";
    }
};

struct FontCase {
    std::string name;
    std::string fontName;
    std::vector<std::string> installed;
    std::string expected;
};
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class FontChainCases : public FontChainTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontChainCases, TakesTheFirstFontThatFits) {
    Boot(GetParam().fontName, GetParam().installed);
    EXPECT_EQ(Current(), GetParam().expected);
}

// The last fallback does not take the first installed font: with "Arial" and "SF" it picks "SF",
// with "Arial" and "Roboto" it picks "Roboto". With only "Helvetica" it finds nothing, and the
// current font is null.
INSTANTIATE_TEST_SUITE_P(
    Fonts, FontChainCases,
    ::testing::Values(
        FontCase{"shipped font by name", "Shipped Sans", {"Roboto"}, "Shipped Sans@0"},
        FontCase{"first locator with a match",
                 "Device Sans",
                 {"Noto Sans", "Noto Sans CJK Bold"},
                 "Noto Sans CJK Bold@42"},
        FontCase{"later locator", "Device Sans", {"Roboto", "Noto Serif"}, "Noto Serif@42"},
        FontCase{"no locator matches falls back to the os fonts", "Device Sans", {"Arial", "SF"}, "SF@60"},
        FontCase{"unknown name falls back to the os fonts", "Nothing", {"Arial", "Roboto"}, "Roboto@60"},
        FontCase{"no font at all", "Nothing", {"Helvetica"}, "none"}),
    testing_support::CaseName{});

TEST_F(FontChainTest, CustomFontsLoadThroughTheirKeepersAndUnknownKindsAreSkipped) {
    engine::LogCapture log;
    // No fonts are installed here, so the shipped font and the keeper's font must load without the
    // device's help.
    Boot("Shipped Sans", {});
    auto* keeper = LocalizationManager::GetFontKeeper<QEL::Localization::TMProFontKeeper>("tmpro");
    ASSERT_NE(keeper, nullptr);
    ASSERT_TRUE(keeper->Font);
    EXPECT_EQ(keeper->Font->name(), "Kit SDF");
    EXPECT_EQ(LocalizationManager::GetFontKeeper("no such kind"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no font keeper kind \"no such kind\""));
}

}  // namespace
