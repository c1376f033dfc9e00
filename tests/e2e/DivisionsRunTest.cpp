#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server/GameServer.h"
#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Count;
using e2e::DataOption;
using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

constexpr const char* kGuest = "--press LoginPopup/Panel/GuestButton ";
constexpr const char* kDivisions = "--press MainMenuScreen/Panel/DivisionsButton/Button ";

class DivisionsRunTest : public testing_support::EngineTest {
protected:
    // The player of the data folder has reached the league divisions open at. The data folder
    // is this test's own, so the auth stand-in reads the player the runs signed in, and the
    // server edits that player's profile.
    void Unlock() {
        std::string error;
        auto server = server::GameServer::Open(dataPath(), std::nullopt, error);
        ASSERT_TRUE(server) << error;
        PrefsData profile = *server->Profile();
        profile.maxChampionship = 1;
        profile.rankPoints = 200;
        ASSERT_TRUE(server->PutProfile(profile, error)) << error;
    }
};

TEST_F(DivisionsRunTest, ALockedEntrySaysFromWhichLeagueDivisionsOpen) {
    const ProgramRun run = Kordavin(DataOption(dataPath()) + "--frames 600 " + kGuest + kDivisions);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "divisions: locked, Divisions unlock in league 2"));
    EXPECT_FALSE(Has(run, "LeaderboardsMenu"));
}

TEST_F(DivisionsRunTest, PressingTheEntryShowsTheServersRoomWithItsZoneAndThePlayer) {
    const ProgramRun first = Kordavin(DataOption(dataPath()) + "--frames 300 " + kGuest);
    ASSERT_EQ(first.status, 0) << first.output;
    Unlock();

    const ProgramRun run = Kordavin(DataOption(dataPath()) + "--frames 600 " + kDivisions);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "menus: MainMenuScreen, LeaderboardsMenu"));
    EXPECT_TRUE(Has(run, "divisions: Bronze (0), resets in "));
    // The server's room of 20: the player and 19 bots; three places go up from the lowest.
    EXPECT_TRUE(Has(run, "\n  1. "));
    EXPECT_TRUE(Has(run, "\n  20. "));
    EXPECT_EQ(Count(run, "--- promotion above ---"), 1u);
    EXPECT_EQ(Count(run, "--- relegation below ---"), 0u);
    EXPECT_EQ(Count(run, " (you)"), 1u);
}

}  // namespace
