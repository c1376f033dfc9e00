// The age tags, the content filter, the age of a birth date, the stored ad settings and the
// screen tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/storage/Preferences.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/AdUtils.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::AdHelper;
using QEL::Ads::AdParameters;
using QEL::Ads::AgeTagConfig;
using QEL::Ads::AgeTagManager;
using Filter = AdHelper::AdContentFiltering;

// Puts an age-gate configuration in force as if it had been downloaded. Both limits get the same
// number, so the two tags must agree in the tests that use this. A limit of -1 stands for no
// limit.
void GateInForce(bool on, int limit) {
    AgeTagConfig config = AgeTagConfig::Default();
    config.SystemEnabled = on;
    config.TagForChildDirectedTreatment = limit;
    config.tag_for_under_age_of_consent = limit;
    AgeTagManager::SetConfig(config, AgeTagManager::Source::Downloaded);
}

// Today is 2026-03-01 on the device (2026 is no leap year).
class AdHelperTest : public testing_support::EngineTest {
protected:
    // The base set-up runs first because engine() is used right after it. The cast to a reference
    // throws if the clock is not the test clock, so a test cannot go on with the real date by
    // mistake.
    void SetUp() override {
        EngineTest::SetUp();
        auto& utc = dynamic_cast<engine::TestUtcClock&>(engine().utcClock());
        utc.SetUtcNowTicks(engine::DateTime::FromParts(2026, 3, 1, 12, 0, 0)->ticks());
    }
    // The parts must form a real date, since the result is dereferenced without a check.
    static engine::DateTime Date(int y, int m, int d) { return *engine::DateTime::FromParts(y, m, d); }
};

// An empty tag differs from false: empty means that no statement is made, false that the user is
// stated to be above the limit.
struct TagCase {
    const char* name;
    bool on;
    int limit;
    int storedAge;  // -1: none stored
    std::optional<bool> tag;
};
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }
class AgeTags : public testing_support::EngineTest, public ::testing::WithParamInterface<TagCase> {};

// The limit itself still counts as under age: with a limit of 13, age 13 gives true and age 14
// gives false. With the gate on and a limit set, a missing age gives true, as for a child. Gate
// off or no limit gives no tag, whatever age is stored.
TEST_P(AgeTags, FollowTheGateTheLimitAndTheStoredAge) {
    const TagCase& c = GetParam();
    GateInForce(c.on, c.limit);
    // For -1 nothing is stored at all, so the case runs with a missing age and not with a stored
    // age of -1.
    if (c.storedAge != -1) AgeTagManager::SetAge(c.storedAge);
    EXPECT_EQ(AdHelper::GetTagForChildDirectedTreatmentVal(), c.tag);
    EXPECT_EQ(AdHelper::Gettag_for_under_age_of_consentVal(), c.tag);
}

INSTANTIATE_TEST_SUITE_P(Table, AgeTags,
                         ::testing::Values(TagCase{"gate off, age 5", false, 13, 5, std::nullopt},
                                           TagCase{"gate off, no age", false, 13, -1, std::nullopt},
                                           TagCase{"limit 13, age 13", true, 13, 13, true},
                                           TagCase{"limit 13, age 14", true, 13, 14, false},
                                           TagCase{"limit 13, no age stored", true, 13, -1, true},
                                           TagCase{"no limit", true, -1, 5, std::nullopt}),
                         testing_support::CaseName{});

// One rating and age with the filter they must lead to. The rating is the text the application
// declares, and the age is turned into a birth date by the test.
struct FilterCase {
    const char* name;
    const char* rating;
    int age;
    Filter filter;
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
class AgeFilter : public AdHelperTest, public ::testing::WithParamInterface<FilterCase> {};

// Born on 1 January of the year that makes the age.
TEST_P(AgeFilter, PicksTheScenarioAgeAndStoresTheFilter) {
    const FilterCase& c = GetParam();
    GateInForce(true, 13);
    // The rating has to be set before SetAgeFilter, which weighs it against the age when it picks
    // the filter.
    AdParameters::current.applicationContentRating = c.rating;
    // 1 January lies before the device's date of 1 March, so this year's birthday has passed and
    // the difference in years is the exact age: for age 7 the birth date is 1 January 2019.
    AdHelper::SetAgeFilter(Date(2026 - c.age, 1, 1));
    EXPECT_EQ(AgeTagManager::GetAge(), c.age);
    EXPECT_EQ(AdHelper::AdContentFilteringVal(), c.filter);
    // The filter is stored under its name, so a later read finds the same value in the
    // preferences.
    EXPECT_EQ(engine::Preferences::GetString("adContentFiltering"), AdHelper::Name(c.filter));
}

// The cases sit on both sides of each step: with a "T" rating, age 6 gives G, 7 and 11 give PG,
// and 12 gives T. Above that the rating holds the filter down, so age 30 stays at T. With the
// unknown rating "X" the age alone decides, and 16 gives MA.
INSTANTIATE_TEST_SUITE_P(
    Table, AgeFilter,
    ::testing::Values(FilterCase{"T, age 6", "T", 6, Filter::G}, FilterCase{"T, age 7", "T", 7, Filter::PG},
                      FilterCase{"T, age 11", "T", 11, Filter::PG},
                      FilterCase{"T, age 12, the user's age", "T", 12, Filter::T},
                      FilterCase{"T, age 13, the same age", "T", 13, Filter::T},
                      FilterCase{"T, age 16, the rating's age", "T", 16, Filter::T},
                      FilterCase{"T, age 30, the rating's age", "T", 30, Filter::T},
                      FilterCase{"E, age 1", "E", 1, Filter::G}, FilterCase{"E, age 30", "E", 30, Filter::G},
                      FilterCase{"an unknown rating filters a child by its age", "X", 9, Filter::PG},
                      FilterCase{"an unknown rating, an adult", "X", 16, Filter::MA}),
    testing_support::CaseName{});

// With the scenario list emptied, the choice for a user older than the rating must still be made.
// The result T matches the table's case for age 30, so the missing entry does not change the
// outcome.
TEST_F(AdHelperTest, AScenarioMissingFromTheConfigurationTakesTheBuiltInOne) {
    AgeTagConfig config = AgeTagConfig::Default();
    config.SystemEnabled = true;
    config.Scenarios.clear();
    AgeTagManager::SetConfig(config, AgeTagManager::Source::Downloaded);
    AdParameters::current.applicationContentRating = "T";
    AdHelper::SetAgeFilter(Date(2026 - 30, 1, 1));
    EXPECT_EQ(AdHelper::AdContentFilteringVal(), Filter::T) << "age>rating: the rating's age";
}

// The second argument is the user's age, and "user_age" alone hands it back. "content_rating"
// takes the age from the rating in force, 17 for "M17+", so the rating is set first. An unknown
// selector gives 3 and not the user's 9.
TEST_F(AdHelperTest, TheScenarioValues) {
    GateInForce(true, 13);
    AdParameters::current.applicationContentRating = "M17+";
    EXPECT_EQ(AdHelper::AgeSelector("user_age", 9), 9);
    EXPECT_EQ(AdHelper::AgeSelector("content_rating", 9), 17);
    EXPECT_EQ(AdHelper::AgeSelector("custom_age", 9), 21);
    EXPECT_EQ(AdHelper::AgeSelector("anything else", 9), 3);
    // 16 is the first age that gives MA; 15 still gives T.
    EXPECT_EQ(AdHelper::AgeToAdmobFilter(16), Filter::MA);
    EXPECT_EQ(AdHelper::AgeToAdmobFilter(15), Filter::T);
}

struct AgeCase {
    const char* name;
    int y, m, d;
    int age;
};
void PrintTo(const AgeCase& c, std::ostream* os) { *os << c.name; }
class DateToAge : public AdHelperTest, public ::testing::WithParamInterface<AgeCase> {};

// Whole years are counted by the device's clock, which SetUp fixes, so the results do not depend
// on the day the tests run.
TEST_P(DateToAge, CountsWholeYearsToTheDevicesDate) {
    const AgeCase& c = GetParam();
    EXPECT_EQ(AdHelper::DateToAge(Date(c.y, c.m, c.d)), c.age);
}

// Born on 2 March 2000, the user is 25 on 1 March 2026: the years differ by 26, and one is taken
// off because the birthday is still to come. Born on 1 March, the user is already 26.
INSTANTIATE_TEST_SUITE_P(
    Table, DateToAge,
    ::testing::Values(AgeCase{"birthday today", 2000, 3, 1, 26}, AgeCase{"birthday tomorrow", 2000, 3, 2, 25},
                      AgeCase{"birthday yesterday", 2000, 2, 28, 26},
                      AgeCase{"29 February, past in a common year by 1 March", 2000, 2, 29, 26},
                      AgeCase{"born today", 2026, 3, 1, 0}),
    testing_support::CaseName{});

// 2027 has no 29 February, and on the 28th the birthday still counts as ahead: 27 calendar years
// less one gives 26.
TEST_F(AdHelperTest, TwentyNinthOfFebruaryIsNotReachedOnTheTwentyEighth) {
    auto& utc = dynamic_cast<engine::TestUtcClock&>(engine().utcClock());
    utc.SetUtcNowTicks(engine::DateTime::FromParts(2027, 2, 28, 12, 0, 0)->ticks());
    EXPECT_EQ(AdHelper::DateToAge(Date(2000, 2, 29)), 26);
}

// The checks build on each other through the stored preferences, so their order matters. The first
// one needs a store in which no source has been written yet.
TEST_F(AdHelperTest, TheStoredSettingsReadBackAsWritten) {
    // The source compares exactly.
    EXPECT_EQ(AdHelper::MediationSrc(), AdHelper::MediationSource::adMob) << "none stored";
    // "IronSource" falls back to adMob because its capitals differ from the stored form
    // "ironsource". The manager's SetConfig ignores case when it reads the switch, and then stores
    // the exact form expected here.
    for (auto [stored, source] : std::vector<std::pair<const char*, AdHelper::MediationSource>>{
             {"ironsource", AdHelper::MediationSource::ironsource},
             {"heyzap", AdHelper::MediationSource::heyzap},
             {"IronSource", AdHelper::MediationSource::adMob},
             {"adMob", AdHelper::MediationSource::adMob}}) {
        engine::Preferences::SetString("mediationSource", stored);
        EXPECT_EQ(AdHelper::MediationSrc(), source) << stored;
    }
    AdHelper::SetMediationSrc(AdHelper::MediationSource::ironsource);
    EXPECT_EQ(engine::Preferences::GetString("mediationSource"), "ironsource");
    EXPECT_FALSE(engine::Preferences::hasUnsavedChanges()) << "saved at once";

    // The filter in any case; an unknown text keeps the last value.
    engine::Preferences::SetString("adContentFiltering", "pg");
    // This read must come before the one for "R": it makes PG the last known value, which the
    // unknown text then leaves in place.
    EXPECT_EQ(AdHelper::AdContentFilteringVal(), Filter::PG);
    engine::Preferences::SetString("adContentFiltering", "R");
    EXPECT_EQ(AdHelper::AdContentFilteringVal(), Filter::PG);

    // The excluded versions: each followed by ",", so a 0 always ends the list read back.
    EXPECT_EQ(AdHelper::AppVersionNoAds(), std::vector<int>{0}) << "an empty preference";
    // Writing 120 and 121 gives "120,121,". Split at the commas, that is three pieces, and the
    // empty last one reads as 0. An empty list is stored as an empty text, which is one empty
    // piece and so a single 0.
    AdHelper::SetAppVersionNoAds({120, 121});
    EXPECT_EQ(engine::Preferences::GetString("appVersionNoAds"), "120,121,");
    EXPECT_EQ(AdHelper::AppVersionNoAds(), (std::vector<int>{120, 121, 0}));
    AdHelper::SetAppVersionNoAds({});
    EXPECT_EQ(AdHelper::AppVersionNoAds(), std::vector<int>{0});
}

// Both tests are functions held in the current parameters. While none is set the answer is false,
// so a manager that has not been set up counts as offline and unsettled.
TEST_F(AdHelperTest, TheConnectivityAndAgeTestsOfTheParametersInForce) {
    EXPECT_FALSE(AdHelper::IsConnected()) << "no test: offline";
    EXPECT_FALSE(AdHelper::AgeTagFinished()) << "no test: not settled";
    AdParameters::current.isConnected = [] { return true; };
    AdParameters::current.ageTagFinished = [] { return true; };
    EXPECT_TRUE(AdHelper::IsConnected());
    EXPECT_TRUE(AdHelper::AgeTagFinished());
}

// A screen in pixels with its density, and what must be derived from it. A density of 0 means that
// the device reports none.
struct ScreenCase {
    const char* name;
    int width, height;
    float dpi;
    float inches;
    bool tablet;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
class ScreenTests : public testing_support::EngineTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The screen is described through the engine's configuration, so both helpers measure the
    // case's values and not those of the machine running the test.
    void Configure(engine::EngineConfig& config) override {
        config.screenWidth = GetParam().width;
        config.screenHeight = GetParam().height;
        config.screenDpi = GetParam().dpi;
    }
};

// The size is the pixel diagonal divided by the density: 1080 by 1920 has a diagonal of about 2203
// pixels, which at 420 gives 5.24 inches. With density 0 the divisor is 170, giving 12.96.
TEST_P(ScreenTests, MeasureTheDiagonal) {
    EXPECT_NEAR(AdHelper::GetScreenInchSize(), GetParam().inches, 0.05f);
    EXPECT_EQ(AdHelper::IsTablet(), GetParam().tablet);
    // The banner test looks at the width in pixels alone and needs more than 728. The phone passes
    // it at 1080 without being a tablet.
    EXPECT_EQ(AdHelper::CanFitTabletBanner(), GetParam().width > 728);
    // The core's device tests read the same screen.
    EXPECT_NEAR(QEL::Ads::Internal::AdUtils::GetScreenInchSize(), GetParam().inches, 0.05f);
    EXPECT_EQ(QEL::Ads::Internal::AdUtils::IsTablet(), GetParam().tablet);
    EXPECT_EQ(QEL::Ads::Internal::AdUtils::CanFitTabletBanner(), GetParam().width > 728);
}

// The last case is over 16 inches but 720 pixels wide, which shows that a long diagonal alone does
// not make a tablet.
INSTANTIATE_TEST_SUITE_P(Table, ScreenTests,
                         ::testing::Values(ScreenCase{"a phone", 1080, 1920, 420.0f, 5.24f, false},
                                           ScreenCase{"a tablet", 1600, 2560, 320.0f, 9.43f, true},
                                           ScreenCase{"no density counts 170", 1080, 1920, 0.0f, 12.96f,
                                                      true},
                                           ScreenCase{"large but narrow", 720, 2560, 160.0f, 16.62f, false}),
                         testing_support::CaseName{});

}  // namespace
