/*
 * Drives duels on the test clock from the accepted match through the map and track loads to the
 * countdown and the finish, checking which bikes spawn, what the backend is asked and what is kept
 * of the opponent. The fixture raises the events that the screens would raise, then runs frames
 * until a state or scene arrives. The checks read the duel controller and the fixture's log. A
 * scripted backend reply has to be set up before the match is accepted, because accepting leads to
 * the EnterChampionship call.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/ride/materials/BikeTexturesSetter.h"
#include "tests/game/duel/DuelFlowTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using duel_flow_test::DuelFlowTest;
using duel_flow_test::kStartX;

// With two start positions, 0 and 1, the own bike gets the one that the recording does not use, so
// the two numbers of a case add up to 1.
struct SpawnCase {
    std::string name;
    int recordingStart;
    int ownStart;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SpawnCase. Failures then show the case's name.
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

class Spawns : public DuelFlowTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(Spawns, TheOwnBikeTakesTheStartTheRecordingLeaves) {
    ToCountdown(GetParam().recordingStart);
    // The order matters, as the track is added on top of the map. The boot scene is absent because
    // the log starts listening only after SetUp has loaded it.
    EXPECT_EQ(log.scenes, (std::vector<std::string>{duel_flow_test::kMapScene, "Track (additive)"}));
    ASSERT_EQ(controller().networkPlayers.size(), 2u);
    NetworkIdentity* own = Bike("me");
    NetworkIdentity* bot = Bike("bot");
    ASSERT_TRUE(own && bot);
    EXPECT_TRUE(own->IsControlling());
    EXPECT_FALSE(bot->IsControlling());
    // Two bikes mean two PlayerControllers, and the static Instance must be the own bike's
    // whichever start it took.
    EXPECT_EQ(PlayerController::Instance.Get(), own->playerController.Get());
    EXPECT_EQ(controller().GetCurrentPlayer(), &own->gameObject());
    EXPECT_EQ(own->playerData->info.spawnPoint, GetParam().ownStart);
    EXPECT_EQ(controller().botSpawnPoint, GetParam().recordingStart);
    // With the recording on 0 the own bike stands at x = 1.2, and with the recording on 1 it
    // stands at -1.2.
    EXPECT_FLOAT_EQ(own->playerController->playerRigidbody->position().x, kStartX[GetParam().ownStart]);
    EXPECT_FLOAT_EQ(bot->playerController->playerRigidbody->position().x, kStartX[GetParam().recordingStart]);
    // Both under the controller's child, which outlives the duel's loads.
    EXPECT_EQ(own->transform().parent(), controller().playersParent.Get());
    EXPECT_EQ(bot->transform().parent(), controller().playersParent.Get());
    // The confirmation went out once, with the championship.
    auto calls = Calls("EnterChampionship");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].payload.value_or(""), "1");
}

INSTANTIATE_TEST_SUITE_P(DuelFlow, Spawns,
                         ::testing::Values(SpawnCase{"recording on 0, own bike moved to 1", 0, 1},
                                           SpawnCase{"recording on 1, own bike stays on 0", 1, 0}),
                         testing_support::CaseName());

TEST_F(DuelFlowTest, TheOpponentWearsItsRecordedPartsAndBothRiderCardsFollowTheirBikes) {
    // The steps of JoinAndAccept are spelled out because that helper gives a recording without
    // parts.
    controller().SetChampionshipId(1, 0);
    NetworkClientActions::OnJoinGame(1, 0);
    FbClientActions::OnGetBotInfoSuccess.Raise(
        Recording(0, {3, 1, 4, 1, 5, 9, 2, 6}, {1, 1, 1, 1, 1, 1, 1, 1}));
    NetworkClientActions::OnAcceptGame(Player("me", "Me", 0));
    ASSERT_TRUE(UntilState(GameState::BeforeStartCountdown));
    Frame();
    PlayerController* own = Bike("me")->playerController.Get();
    PlayerController* bot = Bike("bot")->playerController.Get();
    // Only the number is checked: eight recorded parts give eight materials.
    EXPECT_EQ(bot->bikeTexturesSetter->materials.size(), 8u);
    PlayersIndicatorsController* cards = PlayersIndicatorsController::instance.Get();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->playerIndicator->playerController.Get(), own);
    EXPECT_EQ(cards->opponentIndicator->playerController.Get(), bot);
}

TEST_F(DuelFlowTest, ARecordingWithoutLevelsRidesItsEightPartsAtLevelZero) {
    // Raising the event is enough for the controller to keep the recording; no match has to be
    // joined. The 300 rank points checked below are the ones Recording passes to BotRecordingData.
    FbClientActions::OnGetBotInfoSuccess.Raise(Recording(0, {3, 1, 4, 1, 5, 9, 2, 6}, {}));
    ASSERT_TRUE(controller().PlayedWithBot());
    EXPECT_EQ(controller().botData->partsLevels, std::vector<int>(8, 0));
    EXPECT_EQ(controller().opponentInfoFirebase.rankPoints, 300);
    // The recorded parts stay in botData and are not copied into the opponent's profile.
    EXPECT_TRUE(controller().opponentInfoFirebase.currentParts.empty());
    // A later failure drops the recording kept from the earlier success, so PlayedWithBot follows
    // the last event.
    FbClientActions::OnGetBotInfoFailed.Raise("task faulted");
    EXPECT_FALSE(controller().PlayedWithBot());
}

TEST_F(DuelFlowTest, AnOpponentsProfileWithoutLevelsIsKeptWithItsPartsAtLevelZero) {
    OpponentInfoFirebase profile;
    profile.rankPoints = 40;
    profile.currentParts = {0, 0, 0, 0, 0, 0, 0, 0};
    // A profile fills opponentInfoFirebase just as a recording does, but it does not turn the
    // opponent into a bot.
    FbClientActions::OnGetOpponentInfoSuccess.Raise(profile);
    EXPECT_EQ(controller().opponentInfoFirebase.rankPoints, 40);
    EXPECT_EQ(controller().opponentInfoFirebase.partsLevels, std::vector<int>(8, 0));
    EXPECT_FALSE(controller().PlayedWithBot());
}

TEST_F(DuelFlowTest, WithoutARecordingOnlyTheOwnBikeSpawnsAndNoOpponentResultIsSaved) {
    // -1 makes the helper skip the recording event, so there is nothing to spawn a second bike
    // from.
    JoinAndAccept(-1);
    ASSERT_TRUE(UntilState(GameState::BeforeStartCountdown));
    EXPECT_EQ(controller().networkPlayers.size(), 1u);
    EXPECT_EQ(BikesInTheWorld(), 1u);
    CrossFinish(*Bike("me"));
    EXPECT_TRUE(controller().botResult.score.empty());
}

TEST_F(DuelFlowTest, TheOwnFinishFirstSavesTheUnfinishedScoreAndTheOpponentsCrossingItsTime) {
    ToCountdown(0);
    NetworkIdentity* own = Bike("me");
    NetworkIdentity* bot = Bike("bot");
    // The own finish writes the opponent's result at once with 999999 as its score, and that
    // stands until the opponent crosses the line too.
    CrossFinish(*own);
    EXPECT_EQ(controller().botResult.id, "bot");
    EXPECT_EQ(controller().botResult.name, controller().opponentInfo.name);
    EXPECT_EQ(controller().botResult.score, "999999");
    EXPECT_FALSE(controller().IsBotFinished());

    // Set before the crossing, which takes the time from here: 61.5f is returned by GetBotTime and
    // saved as the text "61.5".
    bot->playerData->botScore = 61.5f;
    CrossFinish(*bot);
    EXPECT_TRUE(controller().IsBotFinished());
    EXPECT_FLOAT_EQ(controller().GetBotTime(), 61.5f);
    EXPECT_EQ(controller().botResult.score, "61.5");
}

TEST_F(DuelFlowTest, AConfirmationAfterTheWaitLoadsTheLevelInTheSameFrameOrTheNext) {
    // Hold keeps the reply back until ReleaseAll. The five seconds run after the track has loaded
    // are far longer than the wait of about one second, so only the missing confirmation can still
    // be holding the duel.
    backend().On("EnterChampionship").Reply("true").Hold();
    JoinAndAccept(0);
    ASSERT_TRUE(Until([] { return engine::SceneManager::IsLoaded("Track"); }));
    Seconds(5.0);
    EXPECT_EQ(NetworkClient::gameState, GameState::WaitForPlayersToLoadGame);
    EXPECT_TRUE(controller().waitingForConfirmation());

    // Starts at -1, so the check below proves that the event fired before its frame number is
    // used.
    std::int64_t confirmed = -1;
    auto seen = FbClientActions::OnEnterChampionshipSuccess.Subscribe(
        [&](bool) { confirmed = engine::Time::frameCount(); });
    backend().ReleaseAll();
    ASSERT_TRUE(UntilState(GameState::BeforeStartCountdown, 1.0));
    ASSERT_GE(confirmed, 0);
    // UntilState stops on the countdown state, so the last logged frame is the one in which that
    // state was entered.
    EXPECT_LE(log.stateFrames.back() - confirmed, 1);
    EXPECT_FALSE(controller().waitingForConfirmation());
}

TEST_F(DuelFlowTest, TheWaitForTheTrackTakesAboutASecondOfGameTime) {
    JoinAndAccept(0);
    ASSERT_TRUE(Until([] { return engine::SceneManager::IsLoaded("Track"); }));
    const double loaded = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(UntilState(GameState::BeforeStartCountdown, 3.0));
    // The tolerance is two and a half frames at 60 per second, about 0.042 s. Both ends are read
    // between frames, so neither can be exact.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - loaded, 1.0, 2.5 / 60.0);
}

TEST_F(DuelFlowTest, AConfirmationJoinsADivisionOnlyWhenThePlayerIsInNone) {
    FbRemoteConfig::divisionsGeoConfig.divisions_enabled = true;
    FbRemoteConfig::divisionsGeoConfig.divisions_start_league = 0;
    ToCountdown(0);
    // The fixture's profile already sits in division room 3, so the first confirmation sends no
    // join.
    EXPECT_TRUE(Calls("OnJoinDivision").empty());

    // The first duel still stands at its countdown with its bikes spawned, so it is left before
    // the second one begins.
    NetworkClientActions::OnLeaveGame();
    QEL::Firebase::Prefs::data->divisionRoom.reset();
    ToCountdown(0);
    EXPECT_EQ(Calls("OnJoinDivision").size(), 1u);
}

// ---- a refused or failed confirmation

struct RefusalCase {
    std::string name;
    // Scripts the backend's answer to EnterChampionship. A plain false, a fault and a text that is
    // no boolean must all end the duel in the same way.
    std::function<void(sdk::backend::LocalBackend::Rule&)> reply;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusals : public DuelFlowTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, LeaveTheDuelForTheMenuAndTheNextDuelSpawnsTwoBikes) {
    // Once limits the bad answer to the first call, so that the second duel below can be
    // confirmed.
    GetParam().reply(backend().On("EnterChampionship").Once());
    JoinAndAccept(0);
    ASSERT_TRUE(Until([] { return engine::SceneManager::IsLoaded("MainMenu"); }));
    EXPECT_FALSE(NetworkClient::IsConnectedToGame);
    EXPECT_FALSE(controller().isPlayerAllowedToEnterGame);
    // Longer than the wait of about one second, so a wait that had survived the refusal would have
    // run out by now.
    Seconds(3.0);
    // The wait ended with the duel: the track never starts, whatever loads later.
    EXPECT_FALSE(controller().waitingForConfirmation());
    EXPECT_EQ(log.Count(GameState::BeforeStartCountdown), 0);
    EXPECT_EQ(BikesInTheWorld(), 0u);

    ToCountdown(0);
    Seconds(2.0);
    // The log is never cleared here: a count of 1 means none from the refused duel and one from
    // this duel.
    EXPECT_EQ(log.Count(GameState::BeforeStartCountdown), 1);
    EXPECT_EQ(controller().networkPlayers.size(), 2u);
    EXPECT_EQ(BikesInTheWorld(), 2u);
}

INSTANTIATE_TEST_SUITE_P(DuelFlow, Refusals,
                         ::testing::Values(RefusalCase{"refused", [](auto& rule) { rule.Reply("false"); }},
                                           RefusalCase{"faulted", [](auto& rule) { rule.Fault(); }},
                                           RefusalCase{"not a boolean",
                                                       [](auto& rule) { rule.Raw("maybe"); }}),
                         testing_support::CaseName());

TEST_F(DuelFlowTest, AnUnknownMapLeavesTheDuelWithAnErrorAndLoadsNothing) {
    engine::LogCapture capture;
    // The fixture's map list holds only map 0. The duel ends before EnterChampionship is called,
    // so the backend is never asked for an entry.
    controller().SetChampionshipId(1, 42);
    NetworkClientActions::OnJoinGame(1, 42);
    NetworkClientActions::OnAcceptGame(Player("me", "Me", 0));
    Seconds(2.0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no map 42"));
    EXPECT_FALSE(NetworkClient::IsConnectedToGame);
    EXPECT_TRUE(log.scenes.empty());
    EXPECT_TRUE(Calls("EnterChampionship").empty());
}

TEST_F(DuelFlowTest, SpawningAnIdAgainIsRefusedWithAnError) {
    ToCountdown(0);
    engine::LogCapture capture;
    // Raised directly, for an id that already has a bike. The count below shows that the refused
    // spawn leaves no third bike behind.
    NetworkClientActions::OnSpawnPlayer().Raise(Player("me", "Me", 0), false);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "spawned already for 'me'"));
    EXPECT_EQ(BikesInTheWorld(), 2u);
}

TEST_F(DuelFlowTest, TheChampionshipDataCarriesTheDuelsChampionshipAndMapOnly) {
    controller().SetChampionshipId(2, 0);
    // Choosing the championship also writes it to the stored profile, not just to the controller.
    EXPECT_EQ(QEL::Firebase::Prefs::data->currentChampionship, 2);
    ChampionshipEnterData data = controller().GetChampionshipData();
    EXPECT_EQ(data.championshipId, 2);
    EXPECT_EQ(data.mapId, 0);
    EXPECT_EQ(data.abTestId, 0);
    EXPECT_EQ(data.botsVersion, 0);
    EXPECT_EQ(controller().GetMapData(0)->sceneName, duel_flow_test::kMapScene);
    // An unknown map gives a null pointer, so a caller has to check the result before using it.
    EXPECT_EQ(controller().GetMapData(7), nullptr);
}

TEST_F(DuelFlowTest, WithoutAProvidersPictureTheOwnAvatarIsTheAssetsEmptyOne) {
    // The avatar is static and would carry over into other tests, hence the reset here and at the
    // end.
    OnlineGameController::PlayerAvatar().reset();
    EXPECT_FALSE(OnlineGameController::PlayerAvatar());
    EXPECT_EQ(OnlineGameController::PlayerAvatarSprite(), controller().namedAvatars->GetEmptyAvatarSprite());
    EXPECT_FALSE(OnlineGameController::PlayerAvatarSprite().empty());
    OnlineGameController::PlayerAvatar() = sdk::Picture::Filled(8, 8, 9, 9, 9);
    // The sprite name stands in only while there is no picture; once one is set, the name is
    // empty.
    EXPECT_TRUE(OnlineGameController::PlayerAvatarSprite().empty());
    OnlineGameController::PlayerAvatar().reset();
}

}  // namespace
