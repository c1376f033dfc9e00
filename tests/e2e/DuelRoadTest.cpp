// The player's whole road through one duel, as the runner walks it (`kordavin --duel`): the
// championships button, the championship row, the matchmaking popup, the race, the summary's
// continue button and the main menu again. The road runs in this process on the embedded
// default so that the backend's calls and the game's state can be read; the runs of several
// duels and the offline pause run the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/kordavin/DuelMode.h"
#include "app/kordavin/HeadlessGame.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "game/core/data/RecordingReader.h"
#include "game/duel/match/NetworkClient.h"
#include "game/ride/bike/PlayerController.h"
#include "sdk/localbackend/LocalBackend.h"
#include "server/GameServer.h"
#include "tests/e2e/KordavinRun.h"
#include "tests/e2e/ReplayBar.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::ProgramRun;
using sdk::backend::LocalAnswer;

// Plays duels in two ways and checks what they leave behind. In-process tests call RideTheRoad,
// which boots a headless game, lets SetUpRig bend some backend answers, runs the duel and copies
// its lines, scenes, backend calls and leftover state into a Road; the assertions then read only
// that copy. The rig has to go in after the boot and before the duel. The later tests start the
// program through OnData on a folder they own, so that several duels or runs can share what was
// uploaded, and read its output.
constexpr std::uint32_t kSeed = 7;
// A duel reports its result through one of these two, depending on who won, so code that must
// cover either outcome goes through both.
const std::vector<std::string> kResultCalls = {"OnFinishMatchV2", "OnLostMatchV2"};

// How a case changes the backend's answers before the duel.
enum class Rig { None, NoRecording, BotIdMinusOne, RecordFalse, FailedResult };

// The server's answer with one field of its JSON reply replaced.
template <class Value>
LocalAnswer Patched(LocalAnswer answer, const char* key, Value value) {
    // With exceptions switched off, text that is no JSON gives a discarded value. That is not an
    // object, so the next line hands the answer back unchanged, as it does for a fault.
    nlohmann::json reply = nlohmann::json::parse(answer.text, nullptr, false);
    if (answer.kind != LocalAnswer::Kind::Reply || !reply.is_object()) return answer;
    reply[key] = value;
    return LocalAnswer::Reply(reply.dump());
}

// The answer handlers keep a reference to the server and run later, during the duel, so the
// embedded backend must outlive it. RideTheRoad holds the booted game until the duel is over.
void SetUpRig(Rig rig, EmbeddedBackend& embedded) {
    sdk::backend::LocalBackend& backend = embedded.backend();
    server::GameServer& server = embedded.server();
    switch (rig) {
        case Rig::None:
            break;
        case Rig::NoRecording:
            backend.On("OnGetBotInfoV5").Fault();
            break;
        case Rig::BotIdMinusOne:
            // The server still does its work and only the id in its reply changes, so the
            // opponent's ride arrives and can race.
            backend.On("OnGetBotInfoV5").Answer([&server](const auto& payload) {
                return Patched(server.GetBotInfo(payload), "botId", -1);
            });
            break;
        case Rig::RecordFalse:
            backend.On("TryEnterChampionshipV2").Answer([&server](const auto& payload) {
                return Patched(server.TryEnterChampionship(payload), "record", false);
            });
            break;
        case Rig::FailedResult:
            // Both are faulted because the rig is set before anyone knows whether the duel will be
            // won or lost.
            for (const std::string& name : kResultCalls) backend.On(name).Fault();
            break;
    }
}

// One duel of the road and what it left behind.
struct Road {
    // Stays -1 when the boot fails, so the tests' check for status 0 stops them before they read
    // an empty road.
    int status = -1;
    std::vector<std::string> lines;
    std::vector<std::string> scenes;
    // Holds the duel's calls only; those made while booting and signing in are cut off.
    std::vector<sdk::backend::LocalCall> calls;
    std::size_t bikesLeft = 0;
    // Starts as true so that a road that never ran cannot pass for one that cleaned up.
    bool onlineGameLeft = true;

    // Searching backwards from position 0 can match only at the very start of a line, so a text in
    // the middle of a line does not count.
    bool Says(const std::string& start) const {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }
    // Keeps order and repeats, which lets a test compare a whole sequence, such as the five
    // states, in one assertion.
    std::vector<std::string> LinesStarting(const std::string& start) const {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) out.push_back(line);
        return out;
    }
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.name);
        return names;
    }
    std::vector<sdk::backend::LocalCall> CallsTo(const std::string& name) const {
        std::vector<sdk::backend::LocalCall> out;
        for (const auto& call : calls)
            if (call.name == name) out.push_back(call);
        return out;
    }
    std::string Text() const {
        std::ostringstream text;
        for (const std::string& line : lines) text << line << "\n";
        return text.str();
    }
};

// Everything is copied out while the game is still alive, since the game and its data folder go
// away on return.
Road RideTheRoad(Rig rig) {
    testing_support::TempDir data;
    Road road;
    std::string error;
    auto run = HeadlessGame::Boot(data.path(), kSeed, error);
    if (!run) {
        // The reason goes in among the lines, so the trace of a failing test shows it.
        road.lines.push_back("boot failed: " + error);
        return road;
    }
    // Rigging after the boot leaves the sign-in on the server's normal answers; only the duel sees
    // the changed ones.
    SetUpRig(rig, run->embedded());
    sdk::backend::LocalBackend& backend = run->embedded().backend();
    // Marks where the duel's calls begin: with 5 calls made by the boot, the copy below starts at
    // index 5.
    const std::size_t before = backend.CallCount();
    // Listening starts after the boot, so a MainMenu in the list is a return from the duel and not
    // the first menu.
    auto scenes = engine::SceneManager::sceneLoaded().Subscribe([&](engine::Scene scene,
                                                                    engine::LoadSceneMode mode) {
        road.scenes.push_back(scene.name() + (mode == engine::LoadSceneMode::Additive ? " (additive)" : ""));
    });
    RunnerMode mode;
    mode.name = "--duel";
    // The runner gets no backend calls to print, because the road takes them from the backend's
    // own record afterwards.
    NewBackendCalls none = [] { return std::vector<SeenCall>{}; };
    // The frame limit counts from the current frame, so frames spent on booting do not shorten the
    // duel.
    road.status = RunDuel(run->game(), mode, run->frame(), run->frame() + kDuelFrames, none,
                          [&road](const std::string& line) { road.lines.push_back(line); });
    const auto calls = backend.Calls();
    road.calls.assign(calls.begin() + static_cast<long>(before), calls.end());
    road.bikesLeft = engine::FindObjectsOfType<PlayerController>(true).size();
    road.onlineGameLeft = NetworkClient::IsOnlineGame;
    return road;
}

// The calls of the duel that belong to its road, in their order.
std::vector<std::string> RoadCalls(const Road& road) {
    // Serves only as a filter. The result follows the order in which the calls were made, and a
    // call made twice appears twice, so a repeated step fails the comparison.
    static const std::vector<std::string> kRoad = {"TryEnterChampionshipV2", "OnGetBotInfoV5",
                                                   "EnterChampionship",      "OnFinishMatchV2",
                                                   "OnLostMatchV2",          "AddBotRecordingDataV2"};
    std::vector<std::string> out;
    for (const std::string& name : road.CallNames())
        for (const std::string& step : kRoad)
            if (name == step) out.push_back(name);
    return out;
}

// Counts wins and losses together, for cases where either result is right but there must be
// exactly one.
std::size_t ResultCalls(const Road& road) {
    return road.CallsTo("OnFinishMatchV2").size() + road.CallsTo("OnLostMatchV2").size();
}

TEST(DuelRoad, WalksFromTheChampionshipsButtonBackToTheMainMenu) {
    const Road road = RideTheRoad(Rig::None);
    SCOPED_TRACE(road.Text());
    ASSERT_EQ(road.status, 0);
    // The shipped ride of map 0 is faster than this seed's own ride: the duel is lost.
    EXPECT_EQ(RoadCalls(road),
              (std::vector<std::string>{"TryEnterChampionshipV2", "OnGetBotInfoV5", "EnterChampionship",
                                        "OnLostMatchV2", "AddBotRecordingDataV2"}));
    // Each state once, in order; the finish's repeats are all GameFinished.
    EXPECT_EQ(
        road.LinesStarting("state "),
        (std::vector<std::string>{"state WaitForPlayersToAccept", "state WaitForPlayersToLoadGame",
                                  "state BeforeStartCountdown", "state GameStarted", "state GameFinished"}));
    // The map loads first, the track is added on top of it, and the single MainMenu at the end is
    // the way back.
    EXPECT_EQ(road.scenes, (std::vector<std::string>{"Map_0", "Track (additive)", "MainMenu"}));
    EXPECT_EQ(road.LinesStarting("count ").size(), 11u);
    EXPECT_TRUE(road.Says("championship 0: map 0, fee 0"));
    EXPECT_TRUE(road.Says("opponent's recording: botId 0, map 0, "));
    EXPECT_TRUE(road.Says("countdown overlay shown"));
    EXPECT_TRUE(road.Says("winner: the opponent"));
    EXPECT_TRUE(road.Says("reward (lost): +0 rank points (now 0), +0 coins (now 500), no crate"));
    EXPECT_TRUE(road.Says("ads: trigger_interstitial after duel 1: not shown"));
    EXPECT_TRUE(road.Says("back in MainMenu: 0 bikes, online game off"));
    EXPECT_EQ(road.bikesLeft, 0u);
    EXPECT_FALSE(road.onlineGameLeft);

    // The upload is a recording the reader takes, of the lost duel against the shipped ride.
    const auto uploads = road.CallsTo("AddBotRecordingDataV2");
    // Must hold before front() is used below, which is undefined on an empty vector.
    ASSERT_EQ(uploads.size(), 1u);
    // A call without a payload is read as empty text, so it is judged by the reader like any other
    // input.
    RecordingReader::Result read = RecordingReader::Read(uploads.front().payload.value_or(""));
    ASSERT_TRUE(read.ride) << read.reason;
    EXPECT_EQ(read.ride->mapId, 0);
    // The id in the upload names the opponent that was raced, here the shipped ride.
    EXPECT_EQ(read.ride->botId, 0);
    EXPECT_FALSE(read.ride->playerWon);
    // Replayed alone on its map, it crosses the finish where the own ride did.
    testing_support::TempDir out;
    const std::string file = (out.path() / "upload.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // replay opens it. Binary mode keeps the payload's bytes as they were sent.
    std::ofstream(file, std::ios::binary) << *uploads.front().payload;
    e2e::ExpectReplayMeetsTheBar(file, "the duel's recorder");
}

// One row of the table: the rig to set and what the road must show afterwards.
struct VariantCase {
    const char* name;
    Rig rig;
    // The result call made, or none when either is right.
    const char* resultCall;
    // Recordings sent after the duel, 1 or 0.
    std::size_t uploads;
    bool opponentRaces;
    // Must be the beginning of a printed line, since Says matches only there.
    const char* says;
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

class DuelRoadVariant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(DuelRoadVariant, EndsBackInTheMainMenuWithOneResultCall) {
    const VariantCase& c = GetParam();
    const Road road = RideTheRoad(c.rig);
    SCOPED_TRACE(road.Text());
    ASSERT_EQ(road.status, 0);
    // Holds for the faulted result call too: one attempt is made, it is not repeated, and the
    // player still reaches the menu.
    EXPECT_EQ(ResultCalls(road), 1u);
    // Without an opponent the table leaves the winner open, and only the total above is checked.
    if (c.resultCall) {
        EXPECT_EQ(road.CallsTo(c.resultCall).size(), 1u);
    }
    EXPECT_EQ(road.CallsTo("AddBotRecordingDataV2").size(), c.uploads);
    // Compares both ways, so an opponent that appears where none should race fails as well.
    EXPECT_EQ(road.Says("spawned opponent"), c.opponentRaces);
    EXPECT_TRUE(road.Says(c.says)) << c.says;
    EXPECT_EQ(road.bikesLeft, 0u);
    EXPECT_FALSE(road.onlineGameLeft);
    EXPECT_TRUE(road.Says("back in MainMenu"));
}

// The upload column shows what holds a recording back: a botId of -1, an entry that says not to
// record, or a failed result call. A missing opponent does not, so that ride is still uploaded.
INSTANTIATE_TEST_SUITE_P(
    Table, DuelRoadVariant,
    ::testing::Values(VariantCase{"lost", Rig::None, "OnLostMatchV2", 1, true, "winner: the opponent"},
                      VariantCase{"no recording", Rig::NoRecording, nullptr, 1, false,
                                  "no recorded opponent: "},
                      VariantCase{"botId minus one", Rig::BotIdMinusOne, "OnLostMatchV2", 0, true,
                                  "opponent's recording: botId -1"},
                      VariantCase{"record false", Rig::RecordFalse, "OnLostMatchV2", 0, true,
                                  "championship 0: map 0, fee 0 (the ride is not recorded)"},
                      VariantCase{"failed result call", Rig::FailedResult, "OnLostMatchV2", 0, true,
                                  "the result call failed: "}),
    testing_support::CaseName());

// ---- the real program

ProgramRun OnData(const std::filesystem::path& data, const std::string& arguments) {
    // The caller owns the folder, so two runs can share it. The quotes keep a path with spaces
    // together as one argument.
    return e2e::Kordavin(arguments + " --seed 7 --data '" + data.string() + "'");
}

TEST(DuelRoadRun, TheSecondDuelRacesTheFirstOnesUpload) {
    testing_support::TempDir data;
    const ProgramRun run = OnData(data.path(), "--duels 2");
    SCOPED_TRACE(run.output);
    ASSERT_EQ(run.status, 0);
    // Later searches start at this offset, so lines of the first duel cannot satisfy checks meant
    // for the second. The first races the shipped ride, botId 0, and its own upload comes back as
    // botId 1.
    const auto second = run.output.find("duel 2 of 2");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(run.output.find("opponent's recording: botId 0, ", 0), std::string::npos);
    EXPECT_NE(run.output.find("opponent's recording: botId 1, ", second), std::string::npos);
    EXPECT_NE(run.output.find(", raced botId 1, ", second), std::string::npos);
    EXPECT_NE(run.output.find("back in MainMenu", second), std::string::npos);
}

// The two duels run in separate processes, so the upload can reach the second one only through the
// data folder.
TEST(DuelRoadRun, ALaterRunOnTheSameDataRacesTheEarlierUpload) {
    testing_support::TempDir data;
    const ProgramRun first = OnData(data.path(), "--duel");
    ASSERT_EQ(first.status, 0) << first.output;
    const ProgramRun later = OnData(data.path(), "--duel");
    SCOPED_TRACE(later.output);
    ASSERT_EQ(later.status, 0);
    EXPECT_TRUE(Has(later, "opponent's recording: botId 1, map 0, "));
}

// The first two duels must each say that nothing was shown, which pins the interstitial to the
// third and not merely to some duel of the run.
TEST(DuelRoadRun, TheInterstitialShowsAfterTheThirdDuel) {
    testing_support::TempDir data;
    const ProgramRun run = OnData(data.path(), "--duels 3");
    SCOPED_TRACE(run.output);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "ads: trigger_interstitial after duel 1: not shown"));
    EXPECT_TRUE(Has(run, "ads: trigger_interstitial after duel 2: not shown"));
    EXPECT_TRUE(Has(run, "ads: trigger_interstitial after duel 3: shown"));
    EXPECT_TRUE(Has(run, "ads: show interstitial "));
    EXPECT_TRUE(Has(run, "ads: interstitial closed, re-request in 2 s"));
}

TEST(DuelRoadRun, OfflineInTheRaceShowsThePauseAndTheReturn) {
    testing_support::TempDir data;
    const ProgramRun run = OnData(data.path(), "--duel --offline 40,5");
    SCOPED_TRACE(run.output);
    // The option gives the start and the length: offline at 40 s for 5 s, hence online again at 45
    // s in the list below.
    const auto off = run.output.find("offline at 40.00 s: the device has no internet for 5.00 s");
    ASSERT_NE(off, std::string::npos);
    const char* const kInOrder[] = {"connection lost",
                                    "lost-connection popup shown",
                                    "the game pauses (time scale 0)",
                                    "online again at 45.00 s",
                                    "connection back",
                                    "lost-connection popup closed",
                                    "the game runs again",
                                    "scene loaded: MainMenu"};
    std::size_t at = off;
    for (const char* line : kInOrder) {
        // Each search starts where the last text was found, so the texts must appear in the listed
        // order. The check after it leaves the test before a failed position could be used as a
        // start.
        at = run.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line;
    }
    // Past the tutorial a lost connection in the race ends the duel: back in the menu.
    EXPECT_TRUE(Has(run, "the duel was left before the finish"));
    // A duel left before its finish counts as not completed, although the player is back in the
    // menu.
    EXPECT_EQ(run.status, 3);
}

using e2e::ArgumentsCase;

class DuelRoadOptions : public ::testing::TestWithParam<ArgumentsCase> {};

// These runs end at the command line, so the status tells the kinds apart: 2 for refused
// arguments, 0 for the help text.
TEST_P(DuelRoadOptions, AreChecked) {
    const ArgumentsCase& c = GetParam();
    testing_support::TempDir data;
    const ProgramRun run = OnData(data.path(), c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_TRUE(Has(run, c.says)) << run.output;
}

// A missing length and a negative time get the same refusal. The help row fixes the frame
// allowance per duel: `--duels 3` would get 3 x 15000 = 45000 frames.
INSTANTIATE_TEST_SUITE_P(
    Table, DuelRoadOptions,
    ::testing::Values(
        ArgumentsCase{"no duels", "--duels 0", 2, "--duels needs a number of duels from 1 to 999"},
        ArgumentsCase{"duels beside another mode", "--ride 0 --duels 2", 2, "only one mode at a time"},
        ArgumentsCase{"offline without a length", "--duel --offline 40", 2, "--offline needs AT,FOR"},
        ArgumentsCase{"offline with a negative time", "--duel --offline -1,5", 2, "--offline needs AT,FOR"},
        ArgumentsCase{"help gives each mode's frames", "--help", 0,
                      "15000 for --duel and N x 15000 for --duels N"}),
    testing_support::CaseName());

}  // namespace
