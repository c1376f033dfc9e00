/*
 * Drives the match client through whole duels and checks the states, ticks, spawns and results it
 * raises. Most tests call the action hub as the game would, step the engine by real seconds and
 * compare the log of the fixture. The path is joining, accepting, loading, a countdown, the race
 * and the finish, and leaving cuts it short. The client's state is static, so the tests read it
 * without holding an object. The last tests cover names, culture, ride changes and the tag on a
 * bike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/util/CoroutineManager.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/duel/match/NetworkIdentity.h"
#include "tests/game/duel/match/MatchTestSupport.h"
#include "tests/support/CaseNames.h"

using match_test::MatchTest;
using QEL::Firebase::Prefs;

namespace {

// The length of one stepped frame, which is the finest timing a wait can show in these tests.
constexpr double kFrame = 1.0 / 60.0;

// Every tick one real second after the one before (within the frame a wait ends on).
void ExpectOneSecondApart(const std::vector<std::pair<int, double>>& ticks, double from) {
    // Starting from the given time checks the first tick as well: it must come a full second after
    // the countdown begins, not at once.
    double previous = from;
    for (const auto& [i, at] : ticks) {
        EXPECT_NEAR(at - previous, 1.0, kFrame + 1e-9) << "tick " << i;
        previous = at;
    }
}

}  // namespace

// ---- the countdown

struct CountdownCase {
    // This text becomes the name of the test case, so it must differ between cases.
    std::string name;
    float timeScale;
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class Countdown : public MatchTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdown, FourTicksFourToZeroARealSecondApartThenTheRaceStarts) {
    // At time scale 0 the game time stands still, so ticks can arrive only if the countdown waits
    // in real time.
    engine::Time::SetTimeScale(GetParam().timeScale);
    NetworkClientActions::OnJoinGame(1, 0);
    NetworkClientActions::OnAcceptGame(Player("bot", "Bot", 0));
    // Taken just before the level is reported loaded, because the first second is counted from
    // there.
    const double loaded = engine::Time::realtimeSinceStartup();
    NetworkClientActions::OnLevelLoaded();
    EXPECT_EQ(NetworkClient::gameState, GameState::BeforeStartCountdown);
    EXPECT_TRUE(log.ticks.empty());

    // Ticks come at 1, 2, 3 and 4 seconds after loading, so 4.5 s shows the values 4 to 1. The
    // half second keeps the check away from a tick's edge.
    StepSeconds(4.5);
    EXPECT_EQ(log.TickValues(), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(NetworkClient::gameState, GameState::BeforeStartCountdown);
    // At 5.5 s the tick 0 from second 5 has arrived, and the race must have started with it.
    StepSeconds(1.0);
    EXPECT_EQ(log.TickValues(), (std::vector<int>{4, 3, 2, 1, 0}));
    ExpectOneSecondApart(log.ticks, loaded);
    // Right after the tick 0, in the same frame.
    EXPECT_EQ(NetworkClient::gameState, GameState::GameStarted);
    EXPECT_EQ(log.states.back(), GameState::GameStarted);
    // The full list also shows that no state is raised twice or skipped on the way to the start.
    EXPECT_EQ(log.states,
              (std::vector<GameState>{GameState::WaitForPlayersToAccept, GameState::WaitForPlayersToLoadGame,
                                      GameState::BeforeStartCountdown, GameState::GameStarted}));
}

INSTANTIATE_TEST_SUITE_P(MatchClient, Countdown,
                         ::testing::Values(CountdownCase{"time scale 1", 1.0f},
                                           CountdownCase{"time scale 0", 0.0f}),
                         testing_support::CaseName());

TEST_F(MatchTest, ACountdownBelowZeroStartsTheRaceAtOnce) {
    // No frame is stepped here: the coroutine must run through in the call that starts it, without
    // a tick and without a first wait.
    CoroutineManager::Instance().StartCoroutine(NetworkClient::UpdateGameStartTimer(-1));
    EXPECT_TRUE(log.ticks.empty());
    EXPECT_EQ(NetworkClient::gameState, GameState::GameStarted);
}

TEST_F(MatchTest, TheCountdownSurvivesASceneLoadOnThePersistentHost) {
    JoinAcceptLoad();
    // One tick has passed when the scene changes, so a countdown that was restarted would repeat
    // the 4 and one that was lost would end there.
    StepSeconds(1.5);
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Empty");
    StepSeconds(4.0);
    EXPECT_EQ(log.TickValues(), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(NetworkClient::gameState, GameState::GameStarted);
}

TEST_F(MatchTest, BoosterModeCountsFromAcceptingAndASpeedUpRestartsAtFour) {
    BoosterMode(true);
    // Differs from the usual 4, so the ticks tell which of the two countdowns is running.
    Content::globalVariables()->duelFullCountdown = 12;
    NetworkClientActions::OnJoinGame(1, 0);
    NetworkClientActions::OnAcceptGame(Player("bot", "Bot", 0));
    // In this mode accepting alone starts the countdown, before any level is loaded.
    ASSERT_TRUE(NetworkClient::gameStartRoutine.IsRunning());
    // Loading must not start a second countdown. If it did, a 4 would appear among the ticks from
    // 12 to 9.
    NetworkClientActions::OnLevelLoaded();
    StepSeconds(4.5);
    EXPECT_EQ(log.TickValues(), (std::vector<int>{12, 11, 10, 9}));

    // At 9 s left the booster menu speeds up: the next ticks are 4 to 0.
    log.ticks.clear();
    // The new countdown is timed from the speed-up, so its 4 comes one second later and not at the
    // old countdown's next tick.
    const double spedUp = engine::Time::realtimeSinceStartup();
    NetworkClient::OnSpeedUpGameStart();
    // The old countdown must be stopped, or its 8, 7 and so on would be mixed into these ticks.
    StepSeconds(5.5);
    EXPECT_EQ(log.TickValues(), (std::vector<int>{4, 3, 2, 1, 0}));
    ExpectOneSecondApart(log.ticks, spedUp);
    EXPECT_EQ(NetworkClient::gameState, GameState::GameStarted);
}

// Booster mode needs both conditions, so the table holds the three combinations in which at least
// one is missing.
struct NoBoosterCase {
    std::string name;
    bool tutorialCompleted;
    bool boostersActive;
};
void PrintTo(const NoBoosterCase& c, std::ostream* os) { *os << c.name; }

class WithoutBoosterMode : public MatchTest, public ::testing::WithParamInterface<NoBoosterCase> {};

TEST_P(WithoutBoosterMode, NoCountdownOnAcceptingAndFourOnTheStart) {
    auto profile = std::make_shared<PrefsData>();
    profile->mvpTutorialCompleted = GetParam().tutorialCompleted;
    Prefs::data = profile;
    auto boosters = std::make_shared<BoostersData>();
    boosters->boosters_active = GetParam().boostersActive;
    FbRemoteConfig::boostersConfig = boosters;
    // If the long countdown started by mistake, its ticks would begin at 12 and stand out.
    Content::globalVariables()->duelFullCountdown = 12;

    NetworkClientActions::OnJoinGame(1, 0);
    NetworkClientActions::OnAcceptGame(Player("bot", "Bot", 0));
    EXPECT_FALSE(NetworkClient::gameStartRoutine.IsRunning());
    // Three seconds are enough for several ticks, so an empty log shows that accepting started
    // nothing.
    StepSeconds(3.0);
    EXPECT_TRUE(log.ticks.empty());
    NetworkClientActions::OnLevelLoaded();
    // The last tick falls at 5.0 s, and the extra 0.1 s leaves room for the frames on which the
    // waits end.
    StepSeconds(5.1);
    EXPECT_EQ(log.TickValues(), (std::vector<int>{4, 3, 2, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(MatchClient, WithoutBoosterMode,
                         ::testing::Values(NoBoosterCase{"tutorial not completed", false, true},
                                           NoBoosterCase{"boosters switched off", true, false},
                                           NoBoosterCase{"neither", false, false}),
                         testing_support::CaseName());

TEST_F(MatchTest, LeavingDuringTheCountdownStopsItAndKeepsTheState) {
    // Leaving reports the player by this saved id, so it is set to a known value first.
    Prefs::Set("ClientID", std::string("me"));
    JoinAcceptLoad();
    // Ticks 4 and 3 have come at seconds 1 and 2; three more are still due when the player leaves.
    StepSeconds(2.5);
    NetworkClientActions::OnLeaveGame();
    EXPECT_EQ(log.left, (std::vector<std::string>{"me"}));
    // Clearing this flag is also what lets the next join through, since a join while connected is
    // ignored.
    EXPECT_FALSE(NetworkClient::IsConnectedToGame);
    EXPECT_FALSE(NetworkClient::IsOnlineGame);
    StepSeconds(5.0);
    // A stale countdown would tick into the menus and start the next duel early.
    EXPECT_EQ(log.TickValues(), (std::vector<int>{4, 3}));
    EXPECT_EQ(NetworkClient::gameState, GameState::BeforeStartCountdown);

    // The next duel counts on its own.
    log.ticks.clear();
    // The full sequence from 4 shows that nothing of the stopped countdown is carried over.
    JoinAcceptLoad();
    StepSeconds(5.1);
    EXPECT_EQ(log.TickValues(), (std::vector<int>{4, 3, 2, 1, 0}));
}

// ---- joining and loading

TEST_F(MatchTest, JoiningTwiceDoesNothingTheSecondTime) {
    // The first join raises the found opponent and the wait for accepting, and marks the client as
    // connected.
    NetworkClientActions::OnJoinGame(1, 0);
    ASSERT_EQ(log.opponents.size(), 1u);
    EXPECT_TRUE(NetworkClient::IsConnectedToGame);
    // Other arguments are used, so the call is ignored because of the connection and not because
    // it repeats the first.
    NetworkClientActions::OnJoinGame(2, 3);
    EXPECT_EQ(log.opponents.size(), 1u);
    EXPECT_EQ(log.states, (std::vector<GameState>{GameState::WaitForPlayersToAccept}));
}

TEST_F(MatchTest, TheLevelLoadedAfterLeavingDoesNothing) {
    NetworkClientActions::OnJoinGame(1, 0);
    NetworkClientActions::OnAcceptGame(Player("bot", "Bot", 0));
    NetworkClientActions::OnLeaveGame();
    // The states from joining and accepting are dropped, so whatever is logged from here on comes
    // from the late load.
    log.states.clear();
    NetworkClientActions::OnLevelLoaded();
    EXPECT_TRUE(log.states.empty());
    EXPECT_TRUE(log.spawned.empty());
    // Longer than the five seconds of a whole countdown, so one started by mistake would have
    // ticked.
    StepSeconds(6.0);
    EXPECT_TRUE(log.ticks.empty());
}

TEST_F(MatchTest, TheLoadedLevelSpawnsTheOwnPlayerAndTicksTheClockAtZero) {
    // The spawned player is built from these saved values, so they must be set before the level is
    // loaded.
    Prefs::Set("ClientID", std::string("uid-7"));
    Prefs::Set("playerName", std::string("Ana"));
    NetworkClientActions::OnJoinGame(1, 0);
    NetworkClientActions::OnAcceptGame(Player("bot", "Bot", 0));
    // Accepting already makes it an online game, before the level is loaded.
    EXPECT_TRUE(NetworkClient::IsOnlineGame);
    NetworkClientActions::OnLevelLoaded();
    ASSERT_EQ(log.spawned.size(), 1u);
    EXPECT_EQ(log.spawned[0].id, "uid-7");
    EXPECT_EQ(log.spawned[0].name, "Ana");
    EXPECT_EQ(log.spawned[0].spawnPoint, 0);
    // One clock event with 0 comes on loading, although the race has not started, so a display
    // begins at zero.
    EXPECT_EQ(log.clock, (std::vector<float>{0.0f}));
}

TEST_F(MatchTest, TheFoundOpponentIsTheBotWithAnAvatarOfTheAsset) {
    // The avatar is picked while joining, so the client and its asset must exist before
    // OnJoinGame.
    auto* client = engine::GameObject::Create("NetworkClient").AddComponent<NetworkClient>();
    client->namedAvatars = std::make_shared<NamedAvatarsSO>();
    // A chance of 1 together with a single avatar leaves the draw one possible result.
    client->namedAvatars->namedAvatarChance = 1.0f;
    client->namedAvatars->avatars = {NamedAvatar{"Rosa", SpriteName{"rosa"}}};
    NetworkClientActions::OnJoinGame(1, 0);
    ASSERT_EQ(log.opponents.size(), 1u);
    EXPECT_EQ(log.opponents[0].firebaseId, "bot");
    EXPECT_EQ(log.opponents[0].name, "Rosa");
    EXPECT_EQ(log.opponents[0].namedAvatar.sprite, SpriteName{"rosa"});
    EXPECT_EQ(log.opponents[0].spawnPoint, 0);
}

TEST_F(MatchTest, AnOpponentWithoutANamedAvatarIsNamedLikeAGuest) {
    auto* client = engine::GameObject::Create("NetworkClient").AddComponent<NetworkClient>();
    client->namedAvatars = std::make_shared<NamedAvatarsSO>();
    // A chance of 0 rules out a named avatar, so the name is generated and the picture is that of
    // emptyAvatar.
    client->namedAvatars->namedAvatarChance = 0.0f;
    client->namedAvatars->emptyAvatar.sprite = SpriteName{"empty"};
    NetworkClientActions::OnJoinGame(1, 0);
    ASSERT_EQ(log.opponents.size(), 1u);
    // rfind with position 0 matches only at the start, so the result 0 means that the name begins
    // with Guest.
    EXPECT_EQ(log.opponents[0].name.rfind("Guest", 0), 0u);
    // Five letters of Guest and eight digits make 13.
    EXPECT_EQ(log.opponents[0].name.size(), 13u);
    EXPECT_EQ(log.opponents[0].namedAvatar.sprite, SpriteName{"empty"});
}

// ---- the clock and the finish

TEST_F(MatchTest, TheClockRunsInRealTimeFromTheStartAndOnAfterTheFinish) {
    // Before GameStarted the call must raise nothing, so the log stays empty.
    NetworkClient::UpdateGameTimer();
    EXPECT_TRUE(log.clock.empty()) << "no clock before the race";
    // With game time frozen, the two seconds below can come only from real time.
    engine::Time::SetTimeScale(0.0f);
    NetworkClient::updateGameState(GameState::GameStarted);
    StepSeconds(2.0);
    NetworkClient::UpdateGameTimer();
    EXPECT_NEAR(NetworkClient::gameTime, 2.0f, 1e-4f);
    // Finishing does not stop the clock: one more second takes it from 2 to 3.
    NetworkClient::FinishGame();
    StepSeconds(1.0);
    NetworkClient::UpdateGameTimer();
    EXPECT_NEAR(NetworkClient::gameTime, 3.0f, 1e-4f);
    // Three calls give two events, since the one before the start raised none.
    ASSERT_EQ(log.clock.size(), 2u);
    EXPECT_FLOAT_EQ(log.clock.back(), NetworkClient::gameTime);
}

TEST_F(MatchTest, EveryFinishRaisesResultsWithTheClockAsPointText) {
    Prefs::Set("ClientID", std::string("uid-7"));
    Prefs::Set("playerName", std::string("Ana"));
    NetworkClient::updateGameState(GameState::GameStarted);
    StepSeconds(1.25);
    // The score is the time stored by the last clock update, so it must be refreshed before
    // finishing.
    NetworkClient::UpdateGameTimer();
    NetworkClient::FinishGame();
    StepSeconds(0.5);
    NetworkClient::UpdateGameTimer();
    // The client does not ignore a second finish. It sends new results with the later time, 1.25 +
    // 0.5 = 1.75.
    NetworkClient::FinishGame();
    ASSERT_EQ(log.results.size(), 2u);
    ASSERT_EQ(log.results[0].results.size(), 1u);
    const MatchResultPlayer& first = log.results[0].results[0];
    EXPECT_EQ(first.id, "uid-7");
    EXPECT_EQ(first.name, "Ana");
    // The score travels as text and is read back with a point as decimal mark, so a comma would
    // spoil it.
    EXPECT_EQ(first.score.find(','), std::string::npos);
    EXPECT_NEAR(std::stof(first.score), 1.25f, 0.02f);
    EXPECT_NEAR(std::stof(log.results[1].results[0].score), 1.75f, 0.02f);
    EXPECT_EQ(log.states, (std::vector<GameState>{GameState::GameStarted, GameState::GameFinished,
                                                  GameState::GameFinished}));
}

TEST_F(MatchTest, AnOfflineRideIsNoDuel) {
    NetworkClientActions::OnJoinGame(1, 0);
    NetworkClientActions::OnAcceptGame(Player("bot", "Bot", 0));
    ASSERT_TRUE(NetworkClient::IsOnlineGame);
    // The flag set by accepting must be cleared, or a solo ride after a duel would still count as
    // online.
    NetworkClient::StartOfflineGame();
    EXPECT_FALSE(NetworkClient::IsOnlineGame);
}

// ---- the own identity

TEST_F(MatchTest, AGeneratedNameIsGuestAndEightDigits) {
    // Several names are made because a single one could have the right length by luck.
    for (int i = 0; i < 20; ++i) {
        const std::string name = NetworkClient::GeneratePlayerName();
        ASSERT_EQ(name.size(), 13u) << name;
        EXPECT_EQ(name.substr(0, 5), "Guest");
        for (char c : name.substr(5)) EXPECT_TRUE(c >= '0' && c <= '9') << name;
    }
}

// Runs the client on a device whose culture writes decimals with a comma, to catch number
// formatting that follows the device.
class CultureTest : public MatchTest {
protected:
    void Configure(engine::EngineConfig& config) override { config.deviceCulture = "tr-TR"; }
    // MatchTest::SetUp is not called here, so the log has to be subscribed by hand, and only after
    // Restart. The inherited TearDown still clears it.
    void SetUp() override {
        Restart();
        log.Listen();
    }
};

TEST_F(CultureTest, TheCultureIsTheDevicesAsSavedAtStartAndNumbersKeepThePoint) {
    engine::GameObject::Create("NetworkClient").AddComponent<NetworkClient>();
    // The client saves the culture when it starts, which needs a frame.
    Step();
    EXPECT_EQ(NetworkClient::currentCulture, std::optional<std::string>("tr-TR"));
    EXPECT_EQ(NetworkClient::CurrentCulture(), "tr-TR");
    // Set directly to get an exact score. Formatted by the Turkish culture it would read "12,5".
    NetworkClient::gameTime = 12.5f;
    NetworkClient::FinishGame();
    ASSERT_EQ(log.results.size(), 1u);
    EXPECT_EQ(log.results[0].results[0].score, "12.5");
}

TEST_F(MatchTest, WithoutASavedCultureTheDevicesIsReported) {
    // No client has been created in this test, so nothing is saved and the reader falls back to
    // the device.
    EXPECT_FALSE(NetworkClient::currentCulture);
    EXPECT_EQ(NetworkClient::CurrentCulture(), engine::Application::deviceCulture());
}

TEST_F(MatchTest, TheClientInstallsTheOpponentNameGeneratorAndASecondOneIsRemoved) {
    // The generator is static, so this also requires that no earlier test has left one installed.
    EXPECT_FALSE(NamedAvatarsSO::NameGenerator());
    auto* first = engine::GameObject::Create("NetworkClient").AddComponent<NetworkClient>();
    ASSERT_TRUE(NamedAvatarsSO::NameGenerator());
    EXPECT_EQ(NamedAvatarsSO::NameGenerator()().size(), 13u);
    engine::GameObject& second = engine::GameObject::Create("NetworkClient (2)");
    second.AddComponent<NetworkClient>();
    // The first client stays the instance. The second removes its component without a frame being
    // stepped, so no duplicate handles events even briefly.
    EXPECT_EQ(NetworkClient::Instance(), first);
    EXPECT_EQ(second.GetComponent<NetworkClient>(), nullptr);
}

// ---- the own ride's changes

namespace {
// Sets only the inputs these tests vary; the rest of the data keeps its defaults. The brake is
// stored as 0 or 1.
RecordingData Ride(float v, float h, bool brake, bool finished) {
    RecordingData data;
    data.inputData.v = v;
    data.inputData.h = h;
    data.inputData.rb = brake ? 1 : 0;
    data.isFinished = finished;
    return data;
}
}  // namespace

TEST_F(MatchTest, OnlyAChangedRideStateIsReportedAndKeptWithTheThrottleRounded) {
    EXPECT_FALSE(NetworkClientActions::UpdatePlayerData(Ride(0.0f, 0.0f, false, false)))
        << "the first state is all 0";
    // 0.905 is 90.5 hundredths, which rounds to the even 90, so 0.9 is kept.
    EXPECT_TRUE(NetworkClientActions::UpdatePlayerData(Ride(0.905f, 0.0f, false, false)));
    EXPECT_FLOAT_EQ(NetworkClientActions::dataSent.inputData.v, 0.9f) << "halves to even";
    // The new state is compared with the rounded value kept before, so 0.9 is no change. Against
    // the raw 0.905 it would have been reported.
    EXPECT_FALSE(NetworkClientActions::UpdatePlayerData(Ride(0.9f, 0.0f, false, false)));
    // Steering alone and then the brake alone each count as a change.
    EXPECT_TRUE(NetworkClientActions::UpdatePlayerData(Ride(0.9f, -0.5f, false, false)));
    EXPECT_TRUE(NetworkClientActions::UpdatePlayerData(Ride(0.9f, -0.5f, true, false)));
    // Changes during the ride must not touch the match; only a finished state leads to results.
    EXPECT_TRUE(log.results.empty());
    EXPECT_TRUE(log.states.empty());
}

TEST_F(MatchTest, EveryChangeAfterTheFinishEntersTheFinishAgain) {
    NetworkClient::updateGameState(GameState::GameStarted);
    // Drops the start of the race, so the list below holds finishes only.
    log.states.clear();
    EXPECT_TRUE(NetworkClientActions::UpdatePlayerData(Ride(0.9f, 0.0f, false, true)));
    EXPECT_EQ(NetworkClient::gameState, GameState::GameFinished);
    // The same finished state again is no change, so it raises no further finish.
    EXPECT_FALSE(NetworkClientActions::UpdatePlayerData(Ride(0.9f, 0.0f, false, true)));
    // The controls switch to the finish brake: a second finish with new results.
    EXPECT_TRUE(NetworkClientActions::UpdatePlayerData(Ride(0.0f, 1.0f, true, true)));
    EXPECT_EQ(log.states, (std::vector<GameState>{GameState::GameFinished, GameState::GameFinished}));
    EXPECT_EQ(log.results.size(), 2u);
}

// ---- the bike's tag

TEST_F(MatchTest, ABikeIsTheOwnOneWhenItsIdIsTheSignedInUsers) {
    // Ownership is decided by comparing a bike's id with this saved one.
    Prefs::Set("ClientID", std::string("uid-7"));
    auto* own = engine::GameObject::Create("Own").AddComponent<NetworkIdentity>();
    auto* bot = engine::GameObject::Create("Bot").AddComponent<NetworkIdentity>();
    own->Init("uid-7");
    bot->Init("bot");
    EXPECT_TRUE(own->IsControlling());
    EXPECT_EQ(own->GetId(), "uid-7");
    EXPECT_FALSE(bot->IsControlling());
    EXPECT_EQ(bot->GetId(), "bot");
}
