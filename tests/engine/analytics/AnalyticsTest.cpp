/*
 * Sends events through the static analytics calls and checks both places they end up: a bounded
 * list in memory and a log file with one JSON object per line. The tests read the file back, so
 * they cover the written form as well as the calls. They also cover listeners to the log, the
 * change to a second file at the size limit, and text and numbers that JSON cannot hold directly.
 * A last fixture blocks the data folder to show that the list in memory does not depend on the
 * file.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/analytics/AnalyticsLog.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

// A line that is not complete JSON makes `parse` throw and so fails the test. A file that cannot
// be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class AnalyticsTest : public testing_support::EngineTest {};

TEST_F(AnalyticsTest, CustomEventsAreKeptAndLoggedInCallOrder) {
    // Frames are counted from 0, so the first event carries frame 3, and one more step gives the
    // second event frame 4.
    Step(3);
    engine::Analytics::CustomEvent("first", {{"count", std::int64_t{3}}, {"where", std::string("garage")}});
    Step();
    engine::Analytics::CustomEvent("second", {{"amount", 2.5}});
    engine::Analytics::CustomEvent("third");

    const auto kept = engine::Analytics::events();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].name, "first");
    EXPECT_EQ(std::get<std::int64_t>(kept[0].parameters.at("count")), 3);

    EXPECT_EQ(engine::AnalyticsLog::path(), dataPath() / "analytics.jsonl");
    const auto lines = ReadLines(engine::AnalyticsLog::path());
    ASSERT_EQ(lines.size(), 3u);
    // Parsed values are compared, so the order of the keys in the file does not matter.
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(
                  R"({"frame":3,"sink":"engine","name":"first","parameters":{"count":3,"where":"garage"}})"));
    EXPECT_EQ(lines[1]["frame"], 4);
    EXPECT_EQ(lines[1]["parameters"]["amount"], 2.5);
    EXPECT_EQ(lines[2]["name"], "third");
    // An event without parameters still writes an empty object, so readers of the log need no
    // special case.
    EXPECT_TRUE(lines[2]["parameters"].is_object());
}

TEST_F(AnalyticsTest, ListenersHearEveryLineAndTheKeptEventsStayBounded) {
    std::vector<std::string> heard;
    auto listening = engine::AnalyticsLog::Logged().Subscribe([&](const engine::AnalyticsLog::Line& line) {
        heard.push_back(std::string(line.sink) + " " + std::string(line.name) + " " +
                        std::to_string(line.parameterCount));
    });
    // Five events more than the list holds push out `e0` to `e4`, which leaves `e5` at the front.
    // The listener still hears all of them, because the limit applies to the list and not to the
    // log.
    for (std::size_t i = 0; i < engine::Analytics::kKeptEvents + 5; ++i)
        engine::Analytics::CustomEvent("e" + std::to_string(i), {{"i", static_cast<std::int64_t>(i)}});
    EXPECT_EQ(heard.size(), engine::Analytics::kKeptEvents + 5);
    EXPECT_EQ(heard.front(), "engine e0 1");
    const auto kept = engine::Analytics::events();
    ASSERT_EQ(kept.size(), engine::Analytics::kKeptEvents);
    EXPECT_EQ(kept.front().name, "e5") << "the oldest go first";

    Restart();
    EXPECT_TRUE(engine::Analytics::events().empty()) << "each engine starts empty";
}

TEST_F(AnalyticsTest, TheLogIsCappedAtFourMegabytes) {
    const std::string big(64 * 1024, 'x');
    std::uint64_t written = 0;
    int events = 0;
    // Only the payload is counted, so the real lines are longer than `written` says. When the
    // payload alone passes the limit, one file cannot hold everything and the log must have moved
    // on to a second. With a limit of 4 MiB, 64 payloads of 64 KiB equal it exactly, so a 65th is
    // written.
    while (written <= engine::AnalyticsLog::kMaxBytes) {
        engine::Analytics::CustomEvent("big", {{"payload", big}});
        written += big.size();
        ++events;
    }
    const auto current = dataPath() / "analytics.jsonl";
    const auto old = dataPath() / "analytics.old.jsonl";
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(old), engine::AnalyticsLog::kMaxBytes);
    EXPECT_LE(std::filesystem::file_size(current), engine::AnalyticsLog::kMaxBytes);
    // The count adds up only if the old file is kept whole and the event that caused the change is
    // written to the new one.
    EXPECT_EQ(ReadLines(old).size() + ReadLines(current).size(), static_cast<std::size_t>(events))
        << "nothing lost across the rotation";
}

TEST_F(AnalyticsTest, TextsThatAreNotUtf8AreWrittenNotRefused) {
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte character that does not follow.
    // The JSON library throws on such text by default, so it has to be repaired first: the bad
    // byte becomes U+FFFD, the bytes EF BF BD expected below.
    engine::Analytics::CustomEvent("bad\xff name", {{"value", std::string("\xc3")}});
    const auto lines = ReadLines(engine::AnalyticsLog::path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "bad\xEF\xBF\xBD name");
}

TEST_F(AnalyticsTest, EveryValueIsWrittenAsJsonOfItsType) {
    // The count is -(2^53 + 1), which a double cannot hold: a detour through one would end in 992
    // instead of 993. NaN has no form in JSON and is expected as null.
    engine::Analytics::CustomEvent("quote\"back\\slash\n\x01", {{"whole", 5.0},
                                                                {"fraction", 0.1},
                                                                {"huge", 1e300},
                                                                {"nan", std::nan("")},
                                                                {"count", std::int64_t{-9007199254740993}},
                                                                {"text", std::string("tab\there")}});
    std::ifstream in(engine::AnalyticsLog::path());
    std::string text;
    // Reads one raw line, so the newline inside the event's name must have been escaped, or the
    // text would break off there and fail to parse.
    std::getline(in, text);
    // Without the `.0` a reader would take the value for an integer and lose its type.
    EXPECT_NE(text.find(R"("whole":5.0)"), std::string::npos) << text;
    const auto line = nlohmann::json::parse(text);
    EXPECT_EQ(line["name"], "quote\"back\\slash\n\x01");
    EXPECT_TRUE(line["parameters"]["whole"].is_number_float());
    EXPECT_EQ(line["parameters"]["fraction"].get<double>(), 0.1);
    EXPECT_EQ(line["parameters"]["huge"].get<double>(), 1e300);
    EXPECT_TRUE(line["parameters"]["nan"].is_null());
    EXPECT_EQ(line["parameters"]["count"].get<std::int64_t>(), -9007199254740993);
    EXPECT_EQ(line["parameters"]["text"], "tab\there");
}

class UnwritableAnalyticsTest : public testing_support::EngineTest {
protected:
    void Configure(engine::EngineConfig& config) override {
        blocked_ = dir_.path() / "blocked";
        // A plain file stands where a parent folder is needed, so `blocked/data` cannot be
        // created. The temporary stream closes at the end of the statement, before the path is
        // handed over.
        std::ofstream(blocked_) << "a file where the data folder would be";
        config.persistentDataPath = blocked_ / "data";
    }
    testing_support::TempDir dir_;
    std::filesystem::path blocked_;
};

TEST_F(UnwritableAnalyticsTest, AnUnwritableFolderCostsOneWarningAndEventsAreStillKept) {
    Restart();
    engine::LogCapture capture;
    for (int i = 0; i < 5; ++i) engine::Analytics::CustomEvent("e", {});
    EXPECT_EQ(engine::Analytics::events().size(), 5u);
    std::size_t warnings = 0;
    // Counts only warnings that name `EventLog`, so an unrelated warning does not disturb the
    // expected single one.
    for (const auto& e : capture.entries())
        if (e.level == engine::LogLevel::Warning && e.message.find("EventLog") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1u);
}

}  // namespace
