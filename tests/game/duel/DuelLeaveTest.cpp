/*
 * Checks what happens when a duel is held up or cut short: a late confirmation, leaving, a lost
 * connection, the opponent going or the application being paused. The interrupting tests bring a
 * duel to a chosen stage, raise the event and then, where a timer or a pending step could still
 * act, run enough frames for it to show. The fixture's log keeps growing across duels, so counts
 * cover the whole test unless a list is cleared or copied first.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/ride/bike/bicycle_code.h"
#include "tests/game/duel/DuelFlowTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using duel_flow_test::DuelFlowTest;

TEST_F(DuelFlowTest, ALateConfirmationInBoosterModeStillCountsBeforeTheRaceStarts) {
    Boosters(true, 10);
    // Twelve seconds outlast the ten-second countdown that starts with accepting, so it reaches 0
    // while the duel is still unconfirmed.
    backend().On("EnterChampionship").Reply("true").Delay(12.0);
    JoinAndAccept(0);
    // The default limit of 10 seconds would end before the reply; 30 leaves room for it and for
    // the second count from 4.
    ASSERT_TRUE(UntilState(GameState::GameStarted, 30.0));
    const std::vector<GameState> road = {GameState::WaitForPlayersToAccept,
                                         GameState::WaitForPlayersToLoadGame, GameState::BeforeStartCountdown,
                                         GameState::GameStarted};
    EXPECT_EQ(log.states, road);
    // The full countdown ran out during the load; the race counts from 4 once the bikes stand.
    const std::vector<int> ticks = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 4, 3, 2, 1, 0};
    EXPECT_EQ(log.ticks, ticks);
    EXPECT_EQ(controller().networkPlayers.size(), 2u);
}

TEST_F(DuelFlowTest, LeavingInTheCountdownStopsItsTicksForTheMenuAndTheNextDuel) {
    ToCountdown(0);
    Seconds(1.5);
    ASSERT_EQ(log.ticks, (std::vector<int>{4}));
    NetworkClientActions::OnLeaveGame();
    EXPECT_TRUE(controller().networkPlayers.empty());
    EXPECT_EQ(BikesInTheWorld(), 0u);
    // Longer than the rest of the count, so a timer left running would have logged 3, 2, 1 and 0
    // by now.
    Seconds(6.0);
    EXPECT_EQ(log.ticks, (std::vector<int>{4}));
    EXPECT_EQ(log.Count(GameState::GameStarted), 0);

    // Only the ticks are cleared. The states stay, so the single GameStarted below covers both
    // duels.
    log.ticks.clear();
    ToCountdown(1);
    Seconds(5.5);
    EXPECT_EQ(log.ticks, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(log.Count(GameState::GameStarted), 1);
}

TEST_F(DuelFlowTest, TheOpponentsBikeIsReleasedAtTheStart) {
    ToCountdown(0);
    // Taken during the countdown and read again after the start, so it is the same component that
    // gets switched on.
    bicycle_code* physics = Bike("bot")->playerController->bicycleCode.Get();
    ASSERT_NE(physics, nullptr);
    EXPECT_FALSE(physics->enabled());
    ASSERT_TRUE(UntilState(GameState::GameStarted, 6.0));
    EXPECT_TRUE(physics->enabled());
    EXPECT_TRUE(physics->bikeUnlocked);
}

TEST_F(DuelFlowTest, ALostConnectionDuringTheLoadEndsTheWaitAndTheDuel) {
    backend().On("EnterChampionship").Reply("true").Hold();
    JoinAndAccept(0);
    ASSERT_TRUE(Until([] { return engine::SceneManager::IsLoaded("Track"); }));
    // Longer than the wait for the track, so the duel is now held by the missing confirmation
    // alone.
    Seconds(2.0);
    ASSERT_TRUE(controller().waitingForConfirmation());
    NetworkClientActions::OnLostConnection().Raise();
    EXPECT_FALSE(controller().waitingForConfirmation());
    // The held reply arrives after the duel has ended, and it must neither start the countdown nor
    // spawn a bike.
    backend().ReleaseAll();
    Seconds(3.0);
    EXPECT_EQ(log.Count(GameState::BeforeStartCountdown), 0);
    EXPECT_EQ(BikesInTheWorld(), 0u);
}

TEST_F(DuelFlowTest, ALostConnectionInTheCountdownRemovesTheBikes) {
    ToCountdown(0);
    NetworkClientActions::OnLostConnection().Raise();
    // Checked without running a frame: the bikes are gone by the time the event returns.
    EXPECT_TRUE(controller().networkPlayers.empty());
    EXPECT_EQ(BikesInTheWorld(), 0u);
}

TEST_F(DuelFlowTest, TheOpponentLeavingRemovesOnlyItsBike) {
    ToCountdown(0);
    NetworkClientActions::OnPlayerLeftGame().Raise("bot");
    Frame();
    EXPECT_EQ(controller().networkPlayers.size(), 1u);
    EXPECT_EQ(BikesInTheWorld(), 1u);
    EXPECT_NE(Bike("me"), nullptr);
}

TEST_F(DuelFlowTest, ADirectMainMenuLoadAfterADuelRunsNoStaleStep) {
    ToCountdown(0);
    NetworkClientActions::OnLeaveGame();
    // Copied after leaving, so that any state added by the menu load shows up as a difference.
    const auto states = log.states;
    // The loader's last completion action is the duel's track step: it runs again here.
    engine::SceneManager::LoadScene("MainMenu");
    Seconds(3.0);
    EXPECT_TRUE(engine::SceneManager::IsLoaded("MainMenu"));
    EXPECT_FALSE(controller().waitingForConfirmation());
    EXPECT_EQ(log.states, states);
    EXPECT_FALSE(engine::SceneManager::IsLoaded("Track"));
    // The one call belongs to the duel itself. If the old track step did its work again, the track
    // would load.
    EXPECT_EQ(Calls("EnterChampionship").size(), 1u);
    EXPECT_EQ(BikesInTheWorld(), 0u);
}

// ---- pausing the application

struct PauseCase {
    std::string name;
    // Where the player is: "boot", "menu" or "race".
    std::string where;
    bool tutorialCompleted;
    bool paused;
    // True only for a pause during a race with the tutorial completed; changing any one of these
    // three keeps the duel.
    bool forfeits;
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class Pausing : public DuelFlowTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(Pausing, ForfeitsOnlyARideAfterTheTutorial) {
    const PauseCase& c = GetParam();
    QEL::Firebase::Prefs::data->mvpTutorialCompleted = c.tutorialCompleted;
    // A "boot" case needs no step of its own, since SetUp leaves the player in the boot scene.
    if (c.where == "menu") {
        engine::SceneManager::LoadScene("MainMenu");
        Frame();
    }
    if (c.where == "race") {
        ToCountdown(0);
        ASSERT_TRUE(UntilState(GameState::GameStarted, 6.0));
    }
    // Zero serves as a marker: a forfeit sets the scale back to 1, while an ignored pause leaves
    // it at 0. The scenes are cleared for the same reason, so that only loads caused by the pause
    // are counted.
    engine::Time::SetTimeScale(0.0f);
    log.scenes.clear();
    engine().SendApplicationPause(c.paused);
    Seconds(1.0);
    if (c.forfeits) {
        EXPECT_EQ(log.scenes, (std::vector<std::string>{"MainMenu"}));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(NetworkClient::IsConnectedToGame);
        EXPECT_EQ(BikesInTheWorld(), 0u);
        // No result goes out: the confirmed entry stays used.
        EXPECT_TRUE(Calls("OnFinishMatchV2").empty());
        EXPECT_TRUE(Calls("OnLostMatchV2").empty());
    } else {
        EXPECT_TRUE(log.scenes.empty());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(DuelFlow, Pausing,
                         ::testing::Values(PauseCase{"in the race", "race", true, true, true},
                                           PauseCase{"on the main menu", "menu", true, true, false},
                                           PauseCase{"in the boot scene", "boot", true, true, false},
                                           PauseCase{"in the race during the tutorial", "race", false, true,
                                                     false},
                                           PauseCase{"resuming in the race", "race", true, false, false}),
                         testing_support::CaseName());

}  // namespace
