// Reading the age gate's configuration text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/ads/mediation/AgeTagConfig.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Ads::AgeTagConfig;

// Feeds configuration texts to AgeTagConfig::Parse and compares the fields, notes and error it
// gives back with a table. A text yields either a configuration, with a note for what it had to
// fill in, or no configuration and an error text. Rows that are not readable leave the later
// columns at their defaults, because the test returns before it looks at them. Two further tests
// pin the built-in configuration and the debug text made from it.
struct ParseCase {
    const char* name;
    const char* text;
    bool readable;
    bool gateOn = false;
    const char* rating = "";
    int childTag = 0;
    std::size_t notes = 0;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class AgeTagConfigParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AgeTagConfigParse, ReadsWhatCanBeUsedAndRefusesTheRest) {
    const ParseCase& c = GetParam();
    std::vector<std::string> notes;
    std::string error;
    auto config = AgeTagConfig::Parse(c.text, &notes, &error);
    // This has to be an assertion that stops the test, since the fields below are read through the
    // optional. The parser's error is printed when a text that should be readable is refused.
    ASSERT_EQ(config.has_value(), c.readable) << error;
    if (!config) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(config->SystemEnabled, c.gateOn);
    EXPECT_EQ(config->ESRB, c.rating);
    EXPECT_EQ(config->TagForChildDirectedTreatment, c.childTag);
    EXPECT_EQ(notes.size(), c.notes);
    // The count is 3 for each readable row, also for those whose text names two scenarios or none,
    // so code that looks up a comparison finds an entry.
    EXPECT_EQ(config->Scenarios.size(), 3u) << "the three comparisons always have a scenario";
}

// The notes column counts what was filled in: a rating without scenarios gives 3, one for each
// comparison, while a single missing scenario or a missing rating gives 1. An absent tag age is
// not noted and stays 0. A value of the wrong type refuses the whole text rather than the one key,
// so the string "13" is not read as the number 13.
INSTANTIATE_TEST_SUITE_P(
    Table, AgeTagConfigParse,
    ::testing::Values(ParseCase{"camel case keys work by the lower casing",
                                R"({"SystemEnabled": true, "TagForChildDirectedTreatment": 12, "ESRB": "t",
                      "Scenarios": {"age<rating": "user_age", "age=rating": "user_age", "age>rating": "content_rating"}})",
                                true, true, "T", 12, 0},
                      ParseCase{"the rating is upper cased",
                                R"({"systemenabled": false, "esrb": "m17+", "scenarios":
                      {"age<rating": "user_age", "age=rating": "user_age", "age>rating": "content_rating"}})",
                                true, false, "M17+", 0, 0},
                      ParseCase{"absent keys stay at zero",
                                R"({"systemenabled": true, "esrb": "E", "scenarios":
                      {"age<rating": "user_age", "age=rating": "user_age", "age>rating": "custom_age"}})",
                                true, true, "E", 0, 0},
                      ParseCase{"no rating keeps the application's", R"({"systemenabled": true, "scenarios":
                      {"age<rating": "user_age", "age=rating": "user_age", "age>rating": "content_rating"}})",
                                true, true, "", 0, 1},
                      ParseCase{"no scenarios take the built in ones",
                                R"({"systemenabled": true, "esrb": "T"})", true, true, "T", 0, 3},
                      ParseCase{"one scenario missing", R"({"systemenabled": true, "esrb": "T", "scenarios":
                      {"age<rating": "user_age", "age=rating": "user_age"}})",
                                true, true, "T", 0, 1},
                      ParseCase{"an empty object turns nothing off", "{}", false},
                      ParseCase{"a cut page", R"({"systemenabled": true, "esrb": "T", "scen)", false},
                      ParseCase{"a page that is no JSON", "<html><body>502</body></html>", false},
                      ParseCase{"an empty text", "", false},
                      ParseCase{"a flag of the wrong type", R"({"systemenabled": "yes"})", false},
                      ParseCase{"a tag age of the wrong type",
                                R"({"systemenabled": true, "tagforchilddirectedtreatment": "13"})", false},
                      ParseCase{"an array at the top", R"([{"systemenabled": true}])", false}),
    testing_support::CaseName{});

// These values differ from what a sparse text gives: the built-in tag age is 13, while a parsed
// text without that key leaves it at 0. The sources test relies on the gate being off and the
// rating being "E" to recognise this configuration.
TEST(AgeTagConfigTest, TheBuiltInConfigurationHasTheGateOff) {
    const AgeTagConfig config = AgeTagConfig::Default();
    EXPECT_FALSE(config.SystemEnabled);
    EXPECT_TRUE(config.AutoComplete);
    EXPECT_EQ(config.TagForChildDirectedTreatment, 13);
    EXPECT_EQ(config.tag_for_under_age_of_consent, 13);
    EXPECT_EQ(config.DefaultDate, "24.05.1998");
    EXPECT_EQ(config.DefaultAge, 21);
    EXPECT_EQ(config.ESRB, "E");
    // Map lookup with at() throws when a key is absent, so a missing scenario fails the test
    // instead of comparing an empty string.
    EXPECT_EQ(config.Scenarios.at("age<rating"), "user_age");
    EXPECT_EQ(config.Scenarios.at("age=rating"), "user_age");
    EXPECT_EQ(config.Scenarios.at("age>rating"), "content_rating");
}

TEST(AgeTagConfigTest, TheDebugTextListsEveryFieldAndTheScenarios) {
    const std::string text = AgeTagConfig::Default().ToDebug();
    // Each line is searched on its own, so the order of the fields is free. The line break at the
    // end closes the value: "DefaultAge: 21" followed by a break does not match an age of 210.
    for (const char* line :
         {"SystemEnabled: False\n", "AutoComplete: True\n", "TagForChildDirectedTreatment: 13\n",
          "tag_for_under_age_of_consent: 13\n", "DefaultDate: 24.05.1998\n", "DefaultAge: 21\n", "ESRB: E\n",
          "age<rating=user_age;\n", "age=rating=user_age;\n", "age>rating=content_rating;\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
