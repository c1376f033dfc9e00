// The ad configuration document: what a missing key, null, an unknown key and a wrong type do,
// the round trip through the stored form, and the rules the shipped copy keeps.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/resources/Resources.h"
#include "game/ads/mediation/AdConfig.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::Internal::AdConfig;
using QEL::Ads::Internal::CompareCounter;
using QEL::Ads::Internal::CountryGroup;
using QEL::Ads::Internal::SubConfigCondition;

// A document with no keys is valid, unlike the empty text, which the table of refused documents
// lists. The ASSERT on the returned value comes first because config-> needs a document that was
// accepted.
TEST(AdConfigTest, AnEmptyDocumentHoldsEveryDefault) {
    auto config = AdConfig::FromJson("{}");
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->id.empty());
    EXPECT_FALSE(config->HasConfigUrl());
    EXPECT_EQ(config->remoteTimeout, 5);
    EXPECT_EQ(config->snrTimeout, 5);
    EXPECT_EQ(config->snrIngameTimeout, 5);
    EXPECT_EQ(config->snrRewardedTimeout, 5);
    EXPECT_EQ(config->customPrefsTimeout, 60);
    EXPECT_TRUE(config->countryGroups.empty());
    EXPECT_TRUE(config->appVersionNoAds.empty());
}

// The three groups differ in how they give defaultConfig: the first leaves it out, the second sets
// it to null and the third holds an object. Absent and null must stay distinct, since one yields
// an empty sub-configuration and the other yields none.
TEST(AdConfigTest, AGroupWithoutCountriesIsForEveryCountryAndItsDefaultIsEmptyUnlessNull) {
    auto config = AdConfig::FromJson(R"({"countryGroups": [
        {"subconfigs": [{"counters": [{}]}]},
        {"countries": ["de-DE"], "defaultConfig": null},
        {"defaultConfig": {"entryEnabled": true, "requiredCounters": [{}]}}]})");
    ASSERT_TRUE(config);
    ASSERT_EQ(config->countryGroups.size(), 3u);
    const CountryGroup& first = config->countryGroups[0];
    // A group with no countries key reads as the single entry "all", the same entry the shipped
    // copy's test looks for.
    EXPECT_EQ(first.countries, std::vector<std::string>{"all"});
    ASSERT_TRUE(first.defaultConfig) << "absent: an empty sub-configuration";
    EXPECT_TRUE(first.defaultConfig->counters.empty());
    EXPECT_FALSE(first.defaultConfig->entryEnabled);
    // The counter was written as {}, so what follows are a counter's own defaults. at() throws
    // when an entry is missing, so a lost list entry fails the test instead of reading past the
    // end.
    const auto& counter = first.subconfigs.at(0).counters.at(0);
    EXPECT_TRUE(counter.enabled);
    EXPECT_TRUE(counter.name.empty());
    EXPECT_EQ(counter.comparison, ">=");
    EXPECT_FALSE(counter.sessionOnly);
    EXPECT_FALSE(config->countryGroups[1].defaultConfig) << "null: the group has none";
    ASSERT_TRUE(config->countryGroups[2].defaultConfig);
    EXPECT_TRUE(config->countryGroups[2].defaultConfig->entryEnabled);
    const SubConfigCondition& condition = config->countryGroups[2].defaultConfig->requiredCounters.at(0);
    // This condition was also written as {}. In the order name, operator, value, the text shows
    // its defaults: the name "new", the operator ">=" and the value 0.
    EXPECT_EQ(condition.ToString(), "new>=0");
}

TEST(AdConfigTest, UnknownKeysAreIgnored) {
    // Unknown keys stand at three depths here: "future" at the top, "weight" in a group and "x" in
    // a sub-configuration. The sub-configuration holds nothing but an unknown key and must still
    // count as one entry.
    auto config = AdConfig::FromJson(
        R"({"id": "x", "future": {"a": [1, 2]}, "countryGroups": [{"weight": 3, "subconfigs": [{"x": null}]}]})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->id, "x");
    EXPECT_EQ(config->countryGroups.at(0).subconfigs.size(), 1u);
}

TEST(AdConfigTest, TheTextFormOfAConditionIsNameOperatorValue) {
    // The initialiser takes name, value, operator, while the text puts the operator before the
    // value. Swapping the last two here would not compile, as one is a number and the other a
    // text.
    SubConfigCondition condition{"session", 3, "<="};
    EXPECT_EQ(condition.ToString(), "session<=3");
    condition.value = -2;
    EXPECT_EQ(condition.ToString(), "session<=-2");
}

// One document that must be refused. The name labels the case in the test output and the text is
// passed to FromJson as it stands.
struct RefusedCase {
    const char* name;
    const char* text;
};
// googletest finds this function through the type's namespace and prints a failing case by its
// name. Without it the parameter would be printed as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
class RefusedDocument : public ::testing::TestWithParam<RefusedCase> {};

// A refusal has two parts: the result is empty, and the reason is written to the text passed in.
// One wrong value deep in a group refuses the whole document, not just that group.
TEST_P(RefusedDocument, TakesNothing) {
    std::string why;
    EXPECT_FALSE(AdConfig::FromJson(GetParam().text, &why));
    EXPECT_FALSE(why.empty());
}

// The limits sit just outside the range: 4294967296 is 2 to the power 32, and -2147483649 is one
// below the smallest signed 32-bit integer. Wrong types are refused and not converted, so "5" is
// no number and 1 is no flag.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedDocument,
    ::testing::Values(
        RefusedCase{"a text for a number", R"({"remoteTimeout": "5"})"},
        RefusedCase{"a number for a text", R"({"id": 5})"},
        RefusedCase{"an integer beyond 32 bits", R"({"snrTimeout": 4294967296})"},
        RefusedCase{"a fraction for an integer", R"({"snrTimeout": 2.5})"},
        RefusedCase{"a number for a flag", R"({"countryGroups": [{"subconfigs": [{"entryEnabled": 1}]}]})"},
        RefusedCase{"an object for the groups", R"({"countryGroups": {}})"},
        RefusedCase{"a text among the versions", R"({"appVersionNoAds": [1, "2"]})"},
        RefusedCase{"a counter value beyond 32 bits",
                    R"({"countryGroups": [{"subconfigs": [{"counters": [{"counter": -2147483649}]}]}]})"},
        RefusedCase{"an array at the top", "[]"}, RefusedCase{"not JSON", "<html>502</html>"},
        RefusedCase{"cut short", R"({"countryGroups": [)"}, RefusedCase{"empty", ""}),
    testing_support::CaseName{});

// The text is well-formed JSON, so its size is the one reason left to refuse it. The id alone
// fills the cap, and the ten characters around it take the document over. Looking for "bytes" in
// the reason tells this refusal from a parse error.
TEST(AdConfigTest, ADocumentOverTheCapIsRefused) {
    std::string text = R"({"id": ")";
    text.append(AdConfig::kMaxDocumentBytes, 'x');
    text += "\"}";
    std::string why;
    EXPECT_FALSE(AdConfig::FromJson(text, &why));
    EXPECT_NE(why.find("bytes"), std::string::npos) << why;
}

// Most values differ from the defaults checked above, so a field that is written but not read back
// shows up as a difference. The two groups cover a null default and an absent one.
TEST(AdConfigTest, TheStoredFormRoundTripsAbsentAndNullDefaults) {
    auto config = AdConfig::FromJson(R"({"id": "r", "remoteConfigUrl": "https://ads.example/c.json",
        "mediationSwitch": "IronSource", "appVersionNoAds": [7, 9], "maxAdContentRating": "T",
        "remoteTimeout": 3, "customPrefsTimeout": 30,
        "countryGroups": [{"countries": ["en-GB", "all"], "defaultConfig": null,
            "subconfigs": [{"requiredCounters": [{"counterName": "session", "value": 2, "condition": "<"}],
                "entryEnabled": true, "showTriggers": ["trigger_interstitial"],
                "counters": [{"enabled": false, "name": "gameplay", "triggers": ["counter_gameplay"],
                    "firstCounter": 3, "counter": 2, "resetOnShow": true, "resetOnEntryShow": true,
                    "sessionOnly": true, "comparison": "!=", "decrementedByRewardedVideo": true}]}]},
            {"countries": ["de-DE"]}]})");
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->HasConfigUrl());
    // Both layouts must read back alike; a line break may appear in the pretty one and not in the
    // compact one.
    for (bool pretty : {false, true}) {
        const std::string text = config->ToJson(pretty);
        EXPECT_EQ(text.find('\n') != std::string::npos, pretty);
        auto back = AdConfig::FromJson(text);
        ASSERT_TRUE(back) << text;
        // Both sides are written in the compact form, so the layout of the text that was read has
        // no part in the comparison.
        EXPECT_EQ(back->ToJson(false), config->ToJson(false));
        EXPECT_FALSE(back->countryGroups[0].defaultConfig) << "null stays none";
        EXPECT_TRUE(back->countryGroups[1].defaultConfig) << "absent stays an empty one";
        EXPECT_EQ(back->countryGroups[0].subconfigs[0].counters[0].comparison, "!=");
    }
    // The null has to be written out. Leaving the key away would turn "no default" into an empty
    // default on the next read.
    EXPECT_NE(config->ToJson(false).find(R"("defaultConfig":null)"), std::string::npos);
}

TEST(AdConfigTest, SixOperatorsAndNoOther) {
    EXPECT_TRUE(CompareCounter(">", 3, 2));
    EXPECT_FALSE(CompareCounter(">", 2, 2));
    EXPECT_TRUE(CompareCounter(">=", 2, 2));
    EXPECT_TRUE(CompareCounter("<=", 2, 2));
    EXPECT_FALSE(CompareCounter("<=", 3, 2));
    EXPECT_TRUE(CompareCounter("==", 2, 2));
    EXPECT_TRUE(CompareCounter("!=", 1, 2));
    EXPECT_TRUE(CompareCounter("<", 1, 2));
    // Each text is tried with a smaller, a larger and an equal left value. Each of the six
    // operators holds for at least one of these pairs, so a text mistaken for one of them would
    // return true somewhere.
    for (const char* op : {"=", "=>", " >=", "", "gt", "<>"}) {
        EXPECT_FALSE(CompareCounter(op, 1, 2)) << op;
        EXPECT_FALSE(CompareCounter(op, 2, 1)) << op;
        EXPECT_FALSE(CompareCounter(op, 2, 2)) << op;
    }
}

// The copy shipped with the game decides an install's first runs: it must read, and it must
// keep to the game's vocabulary.
class ShippedAdConfig : public testing_support::EngineTest {};

TEST_F(ShippedAdConfig, ParsesAndKeepsTheGamesRules) {
    auto text = engine::Resources::LoadText("AdConfig");
    ASSERT_TRUE(text);
    std::string why;
    auto config = AdConfig::FromJson(*text, &why);
    ASSERT_TRUE(config) << why;
    // Set once some group lists "all", and checked after the loop. A group without countries
    // counts as well, because it reads as "all".
    bool hasAll = false;
    const std::set<std::string> operators{">", ">=", "<=", "==", "!=", "<"};
    const std::set<std::string> showTriggers{"trigger_interstitial"};
    const std::set<std::string> counterTriggers{"counter_gameplay", "game_exit"};
    for (const auto& group : config->countryGroups) {
        for (const auto& entry : group.countries) hasAll = hasAll || entry == "all";
        // A copy, so that the group's default can be appended and held to the same rules without
        // changing the configuration. A null default adds nothing.
        std::vector<QEL::Ads::Internal::SubConfig> subs = group.subconfigs;
        if (group.defaultConfig) subs.push_back(*group.defaultConfig);
        for (const auto& sub : subs) {
            for (const auto& condition : sub.requiredCounters)
                EXPECT_TRUE(operators.count(condition.condition));
            for (const auto& trigger : sub.showTriggers) EXPECT_TRUE(showTriggers.count(trigger)) << trigger;
            for (const auto& counter : sub.counters) {
                EXPECT_FALSE(counter.name.empty());
                EXPECT_TRUE(operators.count(counter.comparison)) << counter.comparison;
                for (const auto& trigger : counter.triggers)
                    EXPECT_TRUE(counterTriggers.count(trigger)) << trigger;
                // These two counters must not be limited to one run; the shipped copy would fail
                // here if it marked either of them sessionOnly.
                if (counter.name == "session" || counter.name == "session_time") {
                    EXPECT_FALSE(counter.sessionOnly) << counter.name << " declared per run";
                }
            }
        }
    }
    EXPECT_TRUE(hasAll) << "a group for every locale";
    EXPECT_FALSE(config->id.empty());
}

}  // namespace
