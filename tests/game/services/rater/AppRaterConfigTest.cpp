/*
 * Feeds configuration texts to AppRaterController and checks which values are then in force. A
 * text is taken whole or refused whole: after a refusal the getters are expected to give the
 * build's own parameters, even for keys that were fine in the text. The parameterised suite
 * applies one text per test, while the run tests apply several in turn to see what a later text
 * clears and what outlives it. The controller is reached through static calls, so the tests share
 * its state within a process and need a clean start from their fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/services/rater/AppRaterController.h"
#include "tests/game/services/rater/RaterTestConfig.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Rater::AppRaterController;
using rater_test::ConfigText;

// The build's own parameters, which stand in for a text that is not wholly valid.
constexpr const char* kBuildConfigName = "default";
// Differs from the link in ConfigText(), which ends in "test", so a check against it can tell a
// refused text from an applied one.
constexpr const char* kBuildLink = "market://details?id=com.kordavin.game";

// The field valid does double duty: it is the expected DebugConfigValid() and also picks the
// expected configuration name. The check runs last, for what only this row needs to read.
struct ConfigCase {
    const char* name;
    std::string text;
    bool valid;
    std::function<void()> check;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConfigCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

// The controller calls sit inside lambdas because this function runs while tests are being
// registered, before a fixture has been set up.
std::vector<ConfigCase> Cases() {
    using C = AppRaterController;
    // A word that a switch or number does not know leaves the text valid and reads as off or 0.
    // The main switch is strict about letter case ("YES" enables, "yes" does not), while the
    // in-app review switch accepts " TrUe ". The skip count 4294967298 is 2^32 + 2, so cutting it
    // to 32 bits would give 2; the expected 0 shows that it must not wrap.
    return {
        {"enabled True with a capital disables", ConfigText({{"apprater_enabled", "True"}}), true,
         [] { EXPECT_FALSE(C::RaterEnabled()); }},
        {"enabled YES enables", ConfigText({{"apprater_enabled", "YES"}}), true,
         [] { EXPECT_TRUE(C::RaterEnabled()); }},
        {"enabled yes in lower case disables", ConfigText({{"apprater_enabled", "yes"}}), true,
         [] { EXPECT_FALSE(C::RaterEnabled()); }},
        {"no link rejects the whole text", ConfigText({{"apprater_link", std::nullopt}}), false,
         [] { EXPECT_EQ(C::ReviewUrl(), kBuildLink); }},
        {"an empty link rejects the whole text", ConfigText({{"apprater_link", ""}}), false,
         [] { EXPECT_EQ(C::ReviewUrl(), kBuildLink); }},
        {"skips as a word read 0", ConfigText({{"apprater_not_now_never_show", "two"}}), true,
         [] { EXPECT_EQ(C::MaxSkipsToDisable(), 0); }},
        {"skips beyond 32 bits read 0", ConfigText({{"apprater_not_now_never_show", "4294967298"}}), true,
         [] { EXPECT_EQ(C::MaxSkipsToDisable(), 0); }},
        {"skips with a sign and blanks", ConfigText({{"apprater_not_now_never_show", " -3 "}}), true,
         [] { EXPECT_EQ(C::MaxSkipsToDisable(), -3); }},
        {"in-app review switch in any case with blanks",
         ConfigText({{"apprater_inAppReviewApi_enabled", " TrUe "}}), true,
         [] { EXPECT_TRUE(C::InAppReviewApiEnabled()); }},
        {"in-app review switch other words read off",
         ConfigText({{"apprater_inAppReviewApi_enabled", "yes"}}), true,
         [] { EXPECT_FALSE(C::InAppReviewApiEnabled()); }},
        {"rewards variant and mail",
         ConfigText({{"apprater_reward_soft", "50"},
                     {"apprater_reward_hard", " 7"},
                     {"apprater_kind", "2"},
                     {"apprater_mail", "a@b.example"}}),
         true,
         [] {
             // The values arrive as strings, and the blank in " 7" must not spoil the number.
             EXPECT_EQ(C::RateRewardSoft(), 50);
             EXPECT_EQ(C::RateRewardHard(), 7);
             EXPECT_EQ(C::RaterWindowVariant(), 2);
             EXPECT_EQ(C::RaterFeedbackMail(), "a@b.example");
         }},
        {"an analytics label without a bar rejects all and leaves no trace",
         ConfigText({{"apprater_cond_extra", "4"}, {"apprater_analytics_later", "no bar"}}), false,
         [] {
             // The extra condition in this text is well formed; only the label is bad. The key
             // must therefore be neither required nor given a target, or a refused text would have
             // changed the rules for the next one.
             EXPECT_EQ(C::RequiredKeys(), C::DefaultRequiredKeys());
             EXPECT_EQ(C::TargetValueOf("apprater_cond_extra"), nullptr);
             EXPECT_EQ(C::CurrentConfigName(), kBuildConfigName);
         }},
        {"analytics labels split at the bars",
         ConfigText(
             {{"apprater_analytics_4-5", "rater|high|extra"}, {"apprater_analytics_later", "rater|later"}}),
         true,
         [] {
             // The "4-5" key serves the High result. Its label "rater|high|extra" gives category
             // "rater" and action "high", and the third part is not taken into the action.
             auto high = C::GetAnalyticsEventFor(QEL::Rater::RaterResult::High);
             // Leaves the lambda here if there is no event, before the optional is dereferenced
             // below.
             ASSERT_TRUE(high);
             EXPECT_EQ(high->category, "rater");
             EXPECT_EQ(high->action, "high");
             // Results for which the text holds no label yield no event rather than an empty one.
             EXPECT_FALSE(C::GetAnalyticsEventFor(QEL::Rater::RaterResult::Low));
             EXPECT_FALSE(C::GetAnalyticsEventFor(QEL::Rater::RaterResult::NotShown));
             EXPECT_EQ(C::GetAnalyticsEventFor(QEL::Rater::RaterResult::CameBackAfterHigh), std::nullopt);
             EXPECT_EQ(C::GetAnalyticsEventFor(QEL::Rater::RaterResult::Later)->action, "later");
         }},
        {"condition targets typed",
         ConfigText({{"apprater_cond_flag", "true"}, {"apprater_cond_big", "9999999999"}}), true,
         [] {
             // A target takes the type its text fits: "true" becomes a bool, and the session
             // target from the base text becomes the int 1. 9999999999 is above 2147483647, the
             // largest 32-bit int, and so stays a string.
             EXPECT_EQ(*C::TargetValueOf("apprater_cond_flag"), QEL::Rater::TargetValue(true));
             EXPECT_EQ(*C::TargetValueOf("apprater_cond_gamesession"), QEL::Rater::TargetValue(1));
             EXPECT_EQ(*C::TargetValueOf("apprater_cond_big"),
                       QEL::Rater::TargetValue(std::string("9999999999")));
         }},
        {"not JSON", "{not json", false, [] { EXPECT_EQ(C::CurrentConfigName(), kBuildConfigName); }},
        {"a JSON array", "[1,2]", false, [] { EXPECT_EQ(C::CurrentConfigName(), kBuildConfigName); }},
        {"a value that is not a string", R"({"apprater_config_id":3})", false,
         [] { EXPECT_EQ(C::CurrentConfigName(), kBuildConfigName); }},
        {"the valid text is in force", ConfigText(), true,
         [] {
             // These are the values of ConfigText() with nothing changed, which the other rows
             // build on.
             EXPECT_EQ(C::CurrentConfigName(), "test_config");
             EXPECT_EQ(C::RaterTrigger(), "show_apprater_1");
             EXPECT_EQ(C::ReviewUrl(), "market://details?id=com.kordavin.test");
             EXPECT_EQ(C::JsonUrl(), "https://config.kordavin.example/rater.json");
         }},
    };
}

// Rows must not inherit state from each other. The row with typed targets adds apprater_cond_flag
// as a condition key, and if that stayed required, the later row with the plain text would be
// refused.
class AppRaterConfigTest : public testing_support::EngineTest,
                           public testing::WithParamInterface<ConfigCase> {};

TEST_P(AppRaterConfigTest, AppliesAWhollyValidTextElseTheBuildParameters) {
    const ConfigCase& c = GetParam();
    AppRaterController::SetConfigOverride(c.text, "firebase_remote");
    // Received means only that a text arrived, so it is true even for "{not json".
    EXPECT_EQ(AppRaterController::ConfigReceived(), std::optional<bool>(true));
    EXPECT_EQ(AppRaterController::DebugConfigValid(), std::optional<bool>(c.valid));
    // A valid row must keep the configuration id of ConfigText(), since this line expects
    // "test_config" for it.
    EXPECT_EQ(AppRaterController::CurrentConfigName(), c.valid ? "test_config" : kBuildConfigName);
    c.check();
}

INSTANTIATE_TEST_SUITE_P(Texts, AppRaterConfigTest, testing::ValuesIn(Cases()), testing_support::CaseName());

class AppRaterConfigRunTest : public testing_support::EngineTest {};

// A valid text that brings a new apprater_cond_ key adds that key to the required ones, so the
// verdict on a text depends on the texts applied before it.
TEST_F(AppRaterConfigRunTest, AnExtraConditionKeyStaysRequiredForLaterTexts) {
    AppRaterController::SetConfig(ConfigText({{"apprater_cond_extra", "1"}}), "remote");
    ASSERT_EQ(AppRaterController::DebugConfigValid(), std::optional<bool>(true));
    EXPECT_EQ(AppRaterController::RequiredKeys().back(), "apprater_cond_extra");

    // Complete but for the extra key, and refused for that alone. The name falls back to the
    // build's, not to that of the first text.
    AppRaterController::SetConfig(ConfigText({{"apprater_config_id", "second"}}), "remote");
    EXPECT_EQ(AppRaterController::DebugConfigValid(), std::optional<bool>(false));
    EXPECT_EQ(AppRaterController::CurrentConfigName(), kBuildConfigName);
    // Only the presence of the key matters: its value is now 2 instead of 1, and the text is
    // accepted.
    AppRaterController::SetConfig(ConfigText({{"apprater_config_id", "third"}, {"apprater_cond_extra", "2"}}),
                                  "remote");
    EXPECT_EQ(AppRaterController::CurrentConfigName(), "third");
}

TEST_F(AppRaterConfigRunTest, AbsentOptionalsResetAndTheMailIsKept) {
    AppRaterController::SetConfig(ConfigText({{"apprater_not_now_never_show", "2"},
                                              {"apprater_kind", "1"},
                                              {"apprater_reward_soft", "3"},
                                              {"apprater_reward_hard", "4"},
                                              {"apprater_inAppReviewApi_enabled", "true"},
                                              {"apprater_mail", "first@kordavin.example"},
                                              {"apprater_analytics_1-3", "r|low"}}),
                                  "remote");
    // Shows that the first text took effect, so the 0 expected below comes from a reset and not
    // from a value that was never set.
    EXPECT_EQ(AppRaterController::MaxSkipsToDisable(), 2);
    // Leaves out the optional keys set above; each must return to 0, off or no event instead of
    // keeping its old value.
    AppRaterController::SetConfig(ConfigText(), "remote");
    EXPECT_EQ(AppRaterController::MaxSkipsToDisable(), 0);
    EXPECT_EQ(AppRaterController::RaterWindowVariant(), 0);
    EXPECT_EQ(AppRaterController::RateRewardSoft(), 0);
    EXPECT_EQ(AppRaterController::RateRewardHard(), 0);
    EXPECT_FALSE(AppRaterController::InAppReviewApiEnabled());
    EXPECT_FALSE(AppRaterController::GetAnalyticsEventFor(QEL::Rater::RaterResult::Low));
    // The mail is the exception: a text without one keeps the address set earlier.
    EXPECT_EQ(AppRaterController::RaterFeedbackMail(), "first@kordavin.example");
}

TEST_F(AppRaterConfigRunTest, DebugStringListsTheStateLineByLine) {
    AppRaterController::SetConfigOverride(ConfigText({{"apprater_mail", "m@kordavin.example"}}),
                                          "firebase_remote");
    // The hook gives 3 and the base text's target is 1, so 3 >= 1 holds and the condition line
    // below ends in True.
    AppRaterController::SetCondition("apprater_cond_gamesession", std::function<int()>([] { return 3; }),
                                     QEL::Rater::ConditionOperator::GEqualThan);
    // The whole string is compared, so a line added, moved or reworded in the controller needs the
    // same change here. Download attempted stays False because the text was handed over directly.
    // A condition line reads key, current value, operator, target, result.
    EXPECT_EQ(AppRaterController::GetDebugString(),
              "Config download attempted: False\n"
              "Received config: True\n"
              "Config valid: True\n"
              "Config name: test_config\n"
              "Review url: market://details?id=com.kordavin.test\n"
              "Condition count: 1\n"
              "Trigger: show_apprater_1\n"
              "apprater_cond_gamesession => 3 [GEqualThan] 1 = True\n"
              "Variant: 0\n"
              "Mail: m@kordavin.example\n");
}

TEST_F(AppRaterConfigRunTest, BeforeAnyConfigurationTheStateReadsAbsent) {
    // Absent is a third state beside True and False, printed as "-". The newline in the searched
    // text makes sure nothing follows the dash.
    const std::string text = AppRaterController::GetDebugString();
    EXPECT_NE(text.find("Received config: -\n"), std::string::npos);
    EXPECT_NE(text.find("Config valid: -\n"), std::string::npos);
}

}  // namespace
