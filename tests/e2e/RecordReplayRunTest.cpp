// The runner's recorded rides: `kordavin --record MAP FILE` rides a duel bike whose ride is
// recorded and writes the upload; `kordavin --replay FILE` replays a recording alone on its
// map. A replay crosses the finish within 1 % of the recording's own finish.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/e2e/ReplayBar.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::ExpectReplayMeetsTheBar;
using e2e::Has;
using e2e::ProgramRun;

// Each call gets its own data folder, so a replay cannot lean on anything the recording run stored
// there. A file that two runs share must therefore live in a folder the test itself holds.
ProgramRun RunKordavin(const std::string& arguments) {
    testing_support::TempDir data;
    return e2e::Kordavin(arguments + " --seed 7 --data '" + data.path().string() + "'");
}

// Records and replays in two separate processes, with the file as the only link between them. The
// checks on the recording are asserted first, so a ride that was never written is not reported as
// a bad replay.
TEST(RecordReplayRun, ARecordedRideOfMap0ReplaysToTheSameFinish) {
    testing_support::TempDir out;
    const std::string file = (out.path() / "r.json").string();
    const ProgramRun record = RunKordavin("--record 0 '" + file + "'");
    ASSERT_EQ(record.status, 0) << record.output;
    EXPECT_TRUE(Has(record, "finished in ")) << record.output;
    EXPECT_TRUE(Has(record, "recording of map 0 written to ")) << record.output;
    ASSERT_TRUE(std::filesystem::exists(file));
    ExpectReplayMeetsTheBar(file, "kordavin --record 0 FILE");
}

class ShippedRecording : public ::testing::TestWithParam<int> {};

TEST_P(ShippedRecording, ReplaysToItsRecordedFinish) {
    const std::string map = std::to_string(GetParam());
    // Relative path: the tests must be started from the directory that contains content/.
    const std::string file = "content/resources/Recordings/map_" + map + ".json";
    ExpectReplayMeetsTheBar(file, "kordavin --record " + map + " " + file);
}

// Range leaves out its upper end, so this covers map_0.json to map_5.json. Adding a recording for
// map 6 means raising the end to 7.
INSTANTIATE_TEST_SUITE_P(Maps, ShippedRecording, ::testing::Range(0, 6),
                         [](const testing::TestParamInfo<int>& info) {
                             // Names the case by its map, such as Map0, so a failure points to the
                             // recording file.
                             return "Map" + std::to_string(info.param);
                         });

// One unusable recording and the reason expected for it. Both JSON cases carry empty inputData and
// playerPosData, yet the expected message is about the field in question: spawnPoint 2 or mapId
// 77.
struct BadFileCase {
    const char* name;
    const char* text;  // none: the file is not there
    const char* says;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadRecordingFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadRecordingFile, IsRefusedWithItsReason) {
    const auto& c = GetParam();
    testing_support::TempDir out;
    const std::string file = (out.path() / "bad.json").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the program starts. With a null text nothing is created, and the new folder makes sure the
    // file is absent.
    if (c.text) std::ofstream(file) << c.text;
    const ProgramRun run = RunKordavin("--replay '" + file + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(Has(run, "kordavin: --replay: ")) << run.output;
    EXPECT_TRUE(Has(run, c.says)) << run.output;
    // The refusal has to come before the replay reports anything about the recorded ride.
    EXPECT_FALSE(Has(run, "recorded finish")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadRecordingFile,
    ::testing::Values(BadFileCase{"Missing", nullptr, "cannot open "},
                      BadFileCase{"NotJson", "<html>", "not a JSON object"},
                      BadFileCase{"ThirdStartPosition", R"({"inputData":[],"playerPosData":[],"spawnPoint":2})",
                                  "a start position other than 0 or 1"},
                      BadFileCase{"UnknownMap", R"({"inputData":[],"playerPosData":[],"mapId":77})", "no map 77"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

}  // namespace
