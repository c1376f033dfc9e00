/*
 * Checks how Events passes an event to the backend, engine and social sinks, how one-time events
 * are held back, and what the analytics log writes to disk. LogTo picks the sinks, and the tests
 * read the lists they recorded. A one-time event leaves a flag in the preferences, which outlive a
 * restart, while the recorded lists start empty again; several checks rely on that difference.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/analytics/AnalyticsLog.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/services/analytics/Events.h"
#include "sdk/backend/Analytics.h"
#include "sdk/social/Social.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

// Which sinks heard an event: backend, engine, social.
struct Heard {
    bool backend = false;
    bool engineSink = false;
    bool social = false;
    // The defaulted comparison lets a test compare the three answers at once, so an event reaching
    // a sink too many fails as much as one missing.
    bool operator==(const Heard&) const = default;
};

// Tells whether a sink recorded the name at least once, not how often; tests that care about
// repeats check the size of the list.
Heard WhoHeard(const std::string& name) {
    Heard heard;
    for (const auto& e : sdk::backend::Analytics::events()) heard.backend = heard.backend || e.name == name;
    for (const auto& e : engine::Analytics::events()) heard.engineSink = heard.engineSink || e.name == name;
    for (const auto& e : sdk::social::Social::Instance().appEvents())
        heard.social = heard.social || e.name == name;
    return heard;
}

struct RoutingCase {
    std::string name;
    LogTo logTo;
    Heard expected;
};
void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class EventsRoutingTest : public testing_support::EngineTest,
                          public testing::WithParamInterface<RoutingCase> {};

TEST_P(EventsRoutingTest, EachLogToReachesExactlyItsSinks) {
    const auto& c = GetParam();
    // The names are deliberately out of alphabetical order, so a backend list that had passed
    // through a sorted map would come out as a, b, c and fail.
    const std::vector<EventParameter> parameters = {{"b", 2.5}, {"a", std::int64_t{3}}, {"c", "text"}};
    Events::Log("with_parameters", c.logTo, parameters);
    Events::Log("without_parameters", c.logTo);
    // The last argument says that the event is not one-time, so no flag from here can hold back a
    // later one.
    Events::Log("with_one", "count", 4, c.logTo, false);
    EXPECT_EQ(WhoHeard("with_parameters"), c.expected);
    EXPECT_EQ(WhoHeard("without_parameters"), c.expected);
    EXPECT_EQ(WhoHeard("with_one"), c.expected);

    if (c.expected.backend) {
        // The front entry is "with_parameters", because it was logged first. The same holds for
        // the other two sinks below.
        const auto backend = sdk::backend::Analytics::events().front();
        ASSERT_EQ(backend.parameters.size(), 3u);
        EXPECT_EQ(backend.parameters[0].name, "b") << "the backend keeps the order given";
        EXPECT_EQ(std::get<std::int64_t>(backend.parameters[1].value), 3);
    }
    if (c.expected.engineSink) {
        // Engine and social parameters are looked up by name, so order is checked for the backend
        // alone.
        const auto dictionary = engine::Analytics::events().front().parameters;
        EXPECT_EQ(std::get<std::string>(dictionary.at("c")), "text");
        EXPECT_EQ(std::get<double>(dictionary.at("b")), 2.5);
    }
    if (c.expected.social) {
        const auto social = sdk::social::Social::Instance().appEvents().front();
        EXPECT_FALSE(social.valueToSum) << "no value to sum";
        EXPECT_EQ(std::get<std::int64_t>(social.parameters.at("a")), 3);
    }
}

// The three flags of the expected value stand for backend, engine and social, in that order.
// Firebase is the backend here, Velmo the engine sink and Facebook the social one.
INSTANTIATE_TEST_SUITE_P(
    LogTo, EventsRoutingTest,
    testing::Values(RoutingCase{"FirebaseAndVelmo", LogTo::FirebaseAndVelmo, {true, true, false}},
                    RoutingCase{"All", LogTo::All, {true, true, true}},
                    RoutingCase{"Firebase", LogTo::Firebase, {true, false, false}},
                    RoutingCase{"Velmo", LogTo::Velmo, {false, true, false}},
                    RoutingCase{"Facebook", LogTo::Facebook, {false, false, true}}),
    testing_support::CaseName{});

class EventsTest : public testing_support::EngineTest {};

TEST_F(EventsTest, AOneTimeEventWithAParameterIsFlaggedByEventAndParameterName) {
    // The flag is the event name joined directly to the parameter name, without the parameter's
    // value. The second call with "hard" is therefore held back although "time" was sent before.
    Events::Log("tutorial_menu_open_chest", "open_method", "time", LogTo::FirebaseAndVelmo, true);
    Events::Log("tutorial_menu_open_chest", "open_method", "hard", LogTo::FirebaseAndVelmo, true);
    const auto sent = sdk::backend::Analytics::events();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<std::string>(sent[0].parameters.at(0).value), "time");
    EXPECT_EQ(engine::Preferences::GetString("tutorial_menu_open_chestopen_method"),
              "tutorial_menu_open_chestopen_method");
    EXPECT_FALSE(Events::Fired("tutorial_menu_open_chest")) << "the event name alone is not the flag";
    EXPECT_EQ(engine::Analytics::events().size(), 1u);

    // Not one-time: sent every time, and no flag is set.
    Events::Log("tutorial_menu_open_chest", "open_method", "hard", LogTo::FirebaseAndVelmo, false);
    // The flag from the first call is still set, but a call that is not one-time ignores it, so
    // the count rises from 1 to 2.
    EXPECT_EQ(sdk::backend::Analytics::events().size(), 2u);
}

TEST_F(EventsTest, AOneTimeEventWithoutParametersIsSentOncePerDevice) {
    EXPECT_TRUE(Events::CanLog("tutorial_gameplay_lose", true));
    Events::Log("tutorial_gameplay_lose", LogTo::FirebaseAndVelmo, true);
    EXPECT_TRUE(Events::Fired("tutorial_gameplay_lose"));
    EXPECT_FALSE(Events::CanLog("tutorial_gameplay_lose", true));
    // CanLog looks at the flag only when asked about a one-time event; otherwise it allows the
    // event even after it has fired.
    EXPECT_TRUE(Events::CanLog("tutorial_gameplay_lose", false));
    Restart();  // the flag is on the device
    Events::Log("tutorial_gameplay_lose", LogTo::FirebaseAndVelmo, true);
    // The list is empty because the restart cleared what was recorded earlier and the stored flag
    // stopped the repeat.
    EXPECT_TRUE(sdk::backend::Analytics::events().empty());

    // Resetting removes the key, after which the same one-time event goes out once more.
    Events::ResetIsFired("tutorial_gameplay_lose");
    EXPECT_FALSE(engine::Preferences::HasKey("tutorial_gameplay_lose"));
    Events::Log("tutorial_gameplay_lose", LogTo::FirebaseAndVelmo, true);
    EXPECT_EQ(sdk::backend::Analytics::events().size(), 1u);
}

// A flag counts as set when the stored text equals its key. A foreign value under the same key is
// thus neither taken for a flag nor deleted by a reset, but setting the flag does overwrite it.
TEST_F(EventsTest, AFlagHoldsItsOwnNameOtherwiseItIsNotSet) {
    engine::Preferences::SetString("some_event", "something else");
    EXPECT_FALSE(Events::Fired("some_event"));
    Events::ResetIsFired("some_event");
    EXPECT_TRUE(engine::Preferences::HasKey("some_event")) << "only a set flag is deleted";
    Events::SetEventFired("some_event");
    EXPECT_TRUE(Events::Fired("some_event"));
}

TEST_F(EventsTest, OneParameterVariantsSendTheValueAsItsType) {
    Events::Log("d", "v", 1.25, LogTo::Firebase, false);
    Events::Log("i", "v", 7, LogTo::Firebase, false);
    // Two to the power of 40 does not fit in 32 bits, so this value would be damaged if it passed
    // through an int on the way. The plain int 7 above is widened to 64 bits.
    Events::Log("l", "v", std::int64_t{1} << 40, LogTo::Firebase, false);
    Events::Log("s", "v", std::string("x"), LogTo::Firebase, false);
    const auto sent = sdk::backend::Analytics::events();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(std::get<double>(sent[0].parameters[0].value), 1.25);
    EXPECT_EQ(std::get<std::int64_t>(sent[1].parameters[0].value), 7);
    EXPECT_EQ(std::get<std::int64_t>(sent[2].parameters[0].value), std::int64_t{1} << 40);
    EXPECT_EQ(std::get<std::string>(sent[3].parameters[0].value), "x");
}

TEST_F(EventsTest, TheLogReadsBackEveryEventOfEverySinkInCallOrder) {
    // Moves to frame 2 before logging, so the frame number in the log can be told apart from a
    // default of 0.
    Step(2);
    Events::Log("first", LogTo::All);
    Step();
    Events::Log("second", "count", 2, LogTo::Facebook, false);
    Events::Log("third", LogTo::Velmo);

    std::vector<std::string> lines;
    std::ifstream in(engine::AnalyticsLog::path());
    for (std::string line; std::getline(in, line);) {
        // The log holds one JSON object per line. A broken line makes parse throw, which fails the
        // test rather than being skipped.
        const auto j = nlohmann::json::parse(line);
        lines.push_back(std::to_string(j["frame"].get<int>()) + " " + j["sink"].get<std::string>() + " " +
                        j["name"].get<std::string>());
    }
    // An event for several sinks gives one line per sink, backend first, then engine, then social.
    // The extra step in the test moves the second and third events to frame 3.
    EXPECT_EQ(lines, (std::vector<std::string>{"2 backend first", "2 engine first", "2 social first",
                                               "3 social second", "3 engine third"}));
}

class UnwritableEventsTest : public testing_support::EngineTest {
protected:
    void Configure(engine::EngineConfig& config) override {
        // A folder can't be created beneath a regular file, so the data path fails on any platform
        // without touching permissions. The temporary stream closes at the end of the statement,
        // so the file exists before the path is used.
        std::ofstream(dir_.path() / "blocked") << "a file where the data folder would be";
        config.persistentDataPath = dir_.path() / "blocked" / "data";
    }
    testing_support::TempDir dir_;
};

TEST_F(UnwritableEventsTest, AnUnwritableFolderCostsOneWarningAndEverySinkStillRecords) {
    Restart();
    // Capturing begins after the restart, so the count covers just what the three events cause.
    engine::LogCapture log;
    // Three events to three sinks make nine log lines that can't be written, yet one warning is
    // expected. The sinks must go on recording without the file.
    for (int i = 0; i < 3; ++i) Events::Log("event_" + std::to_string(i), LogTo::All);
    EXPECT_EQ(WhoHeard("event_2"), (Heard{true, true, true}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
