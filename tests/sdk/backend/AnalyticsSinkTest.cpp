/*
 * Runs the two analytics sinks and checks what they leave behind, both in their in-memory records
 * and in the one log file that each of them appends to. The log holds one JSON object per line,
 * and the sink field tells the backend's lines from the social ones. The last test leaves the log
 * alone and follows the cover signal from the social side to the game's handler.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsLog.h"
#include "sdk/backend/Analytics.h"
#include "sdk/social/Social.h"
#include "tests/support/EngineTest.h"

namespace {

using sdk::backend::Analytics;
using sdk::social::Social;

// Keys stay in file order because the lines are parsed as ordered_json; plain json would sort them
// and the text comparison below would lose its point. A log that does not exist gives an empty
// vector, and a line that is not JSON throws, which fails the test.
std::vector<nlohmann::ordered_json> LogLines() {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(engine::AnalyticsLog::path());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

class AnalyticsSinkTest : public testing_support::EngineTest {};

TEST_F(AnalyticsSinkTest, TheBackendSinkKeepsParametersInTheOrderGivenWithTheirTypes) {
    // The names are out of alphabetical order on purpose: a sink that sorted them would write
    // alpha, mid, zeta. The braced std::int64_t selects the integer alternative, so std::get below
    // throws if the type was changed on the way.
    const std::vector<sdk::backend::Parameter> parameters = {
        {"zeta", std::string("text")}, {"alpha", 1.5}, {"mid", std::int64_t{7}}};
    Analytics::LogEvent("duels_start_1", parameters);
    Analytics::LogEvent("no_parameters");

    const auto events = Analytics::events();
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(events[0].parameters.size(), 3u);
    EXPECT_EQ(events[0].parameters[0].name, "zeta");
    EXPECT_EQ(std::get<double>(events[0].parameters[1].value), 1.5);
    EXPECT_EQ(std::get<std::int64_t>(events[0].parameters[2].value), 7);

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0].dump(),
        R"({"frame":0,"sink":"backend","name":"duels_start_1","parameters":{"zeta":"text","alpha":1.5,"mid":7}})");
    EXPECT_EQ(lines[1]["name"], "no_parameters");
}

TEST_F(AnalyticsSinkTest, TheSocialSinkLogsAppEventsPurchasesAndActivationButNoToken) {
    auto& social = Social::Instance();
    social.SetLoggedIn(true);
    social.ActivateApp();
    social.LogAppEvent("gameplay_count", std::nullopt, {{"gameplay_count", std::int64_t{2}}});
    social.LogPurchase(4.99f, "USD", {{"bundle_id", std::string("com.kordavin.hard_1")}});

    ASSERT_EQ(social.appEvents().size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(social.appEvents()[0].parameters.at("gameplay_count")), 2);
    ASSERT_EQ(social.purchases().size(), 1u);
    EXPECT_EQ(social.purchases()[0].currency, "USD");

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["sink"], "social");
    EXPECT_EQ(lines[0]["name"], "app_activated");
    EXPECT_EQ(lines[1]["parameters"]["gameplay_count"], 2);
    EXPECT_EQ(lines[2]["name"], "purchase");
    EXPECT_EQ(lines[2]["parameters"]["currency"], "USD");
    EXPECT_EQ(lines[2]["parameters"]["bundle_id"], "com.kordavin.hard_1");
    // 4.99f is really about 4.98999977, so comparing with the double 4.99 needs a tolerance.
    EXPECT_NEAR(lines[2]["parameters"]["amount"].get<double>(), 4.99, 1e-6);

    // The raw text is searched, not the parsed fields, so a token under any key or inside a longer
    // value would be found.
    std::ifstream in(engine::AnalyticsLog::path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(social.CurrentAccessToken()->tokenString), std::string::npos);
}

TEST_F(AnalyticsSinkTest, CoveringTheGameTellsTheInitHandlerWhetherTheGameIsShown) {
    std::vector<bool> shown;
    Social::Instance().CoverGame(true);  // no handler yet: nothing happens
    // The handler is told whether the game is shown, the opposite of covered: CoverGame(true)
    // arrives as false.
    Social::Instance().Init([] {}, [&](bool isGameShown) { shown.push_back(isGameShown); });
    Social::Instance().CoverGame(true);
    Social::Instance().CoverGame(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
