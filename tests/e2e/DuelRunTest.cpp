// The runner's duel: `kordavin --duel` signs in, enters a championship through its screens,
// and races the opponent's recorded ride from the local game server to the finish.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::ProgramRun;

ProgramRun Duel(const std::string& arguments) {
    testing_support::TempDir data;
    return e2e::Kordavin(arguments + " --seed 7 --data '" + data.path().string() + "'");
}

// The duel's own lines (states, calls, scenes, spawns, finishes) in their order, without the
// ride's reports and the warnings.
std::vector<std::string> DuelLines(const ProgramRun& run) {
    static const char* const kKinds[] = {
        "state ",          "backend call: ", "scene loaded: ", "spawned ",    "own finish ",
        "opponent finish", "championship ",  "no opponent",    "no recorded "};
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("pressed: MainMenuScreen/Panel/ChampionshipsButton", 0) == 0) inside = true;
        if (!inside) continue;
        for (const char* kind : kKinds)
            if (line.rfind(kind, 0) == 0) lines.push_back(line);
    }
    return lines;
}

TEST(DuelRun, RacesTheMapZeroRecordingOnTheEmbeddedDefault) {
    ProgramRun run = Duel("--duel");
    SCOPED_TRACE(run.output);
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> road = {
        "backend call: TryEnterChampionshipV2",
        "championship 0: map 0, fee 0",
        "backend call: OnGetBotInfoV5",
        "state WaitForPlayersToAccept",
        "backend call: EnterChampionship",
        "state WaitForPlayersToLoadGame",
        "scene loaded: Map_0",
        "scene loaded: Track (additive)",
        "state BeforeStartCountdown",
    };
    std::vector<std::string> lines = DuelLines(run);
    ASSERT_GE(lines.size(), road.size() + 6);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(road.size())), road);
    // The shipped ride of map 0 starts on 0: the own bike takes 1.
    EXPECT_TRUE(Has(run, "spawned opponent bot on start 0"));
    EXPECT_TRUE(Has(run, "on start 1\n"));
    EXPECT_TRUE(Has(run, "count 1\ncount 0\nstate GameStarted\n"));
    // The summary reports the result at the own finish, before the runner prints the times:
    // the shipped ride of map 0 is faster than this seed's own ride, so the duel is lost.
    EXPECT_TRUE(Has(run, "backend call: OnLostMatchV2\nstate GameFinished\nown finish "));
    EXPECT_TRUE(Has(run, "opponent finish "));
    // Both riders' cards once they are up, then the player's place as it changes.
    EXPECT_TRUE(Has(run, "cards: own Guest"));
    EXPECT_TRUE(Has(run, ", opponent "));
    EXPECT_TRUE(Has(run, "place: 1st at "));
}

TEST(DuelRun, TwoRunsWithOneSeedPrintTheSameDuel) {
    // The signed-in guest's id is new in each fresh data folder; everything else repeats.
    auto withoutOwnId = [](const ProgramRun& run) {
        std::vector<std::string> lines = DuelLines(run);
        const std::string own = "spawned own bike ";
        for (std::string& line : lines)
            if (line.rfind(own, 0) == 0) line = own + line.substr(line.find(" on start"));
        return lines;
    };
    ProgramRun first = Duel("--duel");
    ProgramRun second = Duel("--duel");
    SCOPED_TRACE(first.output);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(withoutOwnId(first), withoutOwnId(second));
}

TEST(DuelRun, WithoutARecordedOpponentOnlyTheOwnBikeRaces) {
    ProgramRun run = Duel("--duel --backend-fault OnGetBotInfoV5");
    SCOPED_TRACE(run.output);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "no recorded opponent: "));
    EXPECT_FALSE(Has(run, "spawned opponent"));
    EXPECT_TRUE(Has(run, "own finish "));
    EXPECT_TRUE(Has(run, "no opponent raced"));
}

TEST(DuelRun, AFailedConfirmationTakesThePlayerBackToTheMenu) {
    ProgramRun run = Duel("--duel --backend-fault EnterChampionship");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Has(run, "the duel was left before the finish"));
    EXPECT_FALSE(Has(run, "state BeforeStartCountdown"));
    EXPECT_FALSE(Has(run, "spawned "));
    // The map had begun to load when the failure came; the menu comes after it.
    const auto loading = run.output.find("state WaitForPlayersToLoadGame");
    ASSERT_NE(loading, std::string::npos);
    EXPECT_NE(run.output.find("scene loaded: MainMenu", loading), std::string::npos);
}

using e2e::ArgumentsCase;

class DuelArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(DuelArguments, AreChecked) {
    const auto& c = GetParam();
    ProgramRun run = Duel(c.arguments);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Has(run, c.says)) << c.says;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DuelArguments,
    ::testing::Values(ArgumentsCase{"a championship without the duel", "--championship 1", 2,
                                    "--championship belongs to --duel"},
                      ArgumentsCase{"a championship that is no number", "--duel --championship one", 2,
                                    "--championship needs a championship id from 0 to 99"},
                      ArgumentsCase{"a championship out of range", "--duel --championship 100", 2,
                                    "--championship needs a championship id from 0 to 99"},
                      ArgumentsCase{"a failed entry", "--duel --backend-fault TryEnterChampionshipV2", 3,
                                    "the entry failed: "},
                      ArgumentsCase{"too few frames", "--duel --frames 900", 3,
                                    "no finish within the frames"},
                      ArgumentsCase{"a booster without the duel", "--booster 0", 2,
                                    "--booster belongs to --duel or --duels"},
                      ArgumentsCase{"a booster that is no number", "--duel --booster nitro", 2,
                                    "--booster needs a booster's position in the menu from 0 to 99"},
                      ArgumentsCase{"a booster given twice", "--duel --booster 0 --booster 1", 2,
                                    "--booster is given twice"}),
    testing_support::CaseName());

}  // namespace
