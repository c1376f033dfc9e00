/*
 * Checks how a locale string is turned into a language and how the application reports the
 * language it was configured with. The table test needs no engine: each row goes through
 * SystemLanguageFromLocale and is compared by language name. The config test runs on an engine
 * whose set-up copies the fixture's language into the config, so a changed value is seen only
 * after a restart.
 */
#include "engine/core/Application.h"
#include "engine/core/SystemLanguage.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SystemLanguage;

struct LocaleCase {
    std::string name;
    std::string locale;
    SystemLanguage language;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class SystemLanguageFromLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLanguageFromLocaleTest, NamesTheLanguage) {
    // Comparing names instead of enum values makes a failed row print readable text.
    EXPECT_EQ(engine::SystemLanguageName(engine::SystemLanguageFromLocale(GetParam().locale)),
              engine::SystemLanguageName(GetParam().language));
}

// Encoding (".UTF-8"), modifier ("@euro"), separator and letter case do not affect the result.
// Only Chinese depends on what follows the code: TW or Hant gives Traditional, CN gives
// Simplified, and a bare "zh" stays plain Chinese. Texts without a listed language give Unknown
// rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Locales, SystemLanguageFromLocaleTest,
    ::testing::Values(LocaleCase{"posix with encoding", "de_DE.UTF-8", SystemLanguage::German},
                      LocaleCase{"bare code", "fr", SystemLanguage::French},
                      LocaleCase{"dash and upper case", "PT-br", SystemLanguage::Portuguese},
                      LocaleCase{"modifier", "nl_BE@euro", SystemLanguage::Dutch},
                      LocaleCase{"taiwan", "zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                      LocaleCase{"script hant", "zh-Hant-HK", SystemLanguage::ChineseTraditional},
                      LocaleCase{"mainland", "zh_CN", SystemLanguage::ChineseSimplified},
                      LocaleCase{"bare chinese", "zh", SystemLanguage::Chinese},
                      LocaleCase{"old hebrew code", "iw_IL", SystemLanguage::Hebrew},
                      LocaleCase{"c locale", "C.UTF-8", SystemLanguage::Unknown},
                      LocaleCase{"posix", "POSIX", SystemLanguage::Unknown},
                      LocaleCase{"empty", "", SystemLanguage::Unknown},
                      LocaleCase{"unlisted", "sw_KE", SystemLanguage::Unknown}),
    testing_support::CaseName{});

class SystemLanguageConfigTest : public testing_support::EngineTest {
protected:
    // Reads the member at the time the engine is configured, so assigning to it later does nothing
    // by itself.
    void Configure(engine::EngineConfig& config) override { config.systemLanguage = language; }
    SystemLanguage language = SystemLanguage::Unknown;
};

TEST_F(SystemLanguageConfigTest, IsUnknownUnlessTheApplicationSetsIt) {
    EXPECT_EQ(engine::Application::systemLanguage(), SystemLanguage::Unknown);
    language = SystemLanguage::Japanese;
    // Brings the engine up again with the new value, which the next line reads back.
    Restart();
    EXPECT_EQ(engine::Application::systemLanguage(), SystemLanguage::Japanese);
}

}  // namespace
