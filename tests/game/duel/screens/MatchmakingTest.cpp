/*
 * Follows one matchmaking popup from the search for an opponent, through the stake animation, to
 * accepting the match or leaving it. The fixture loads the main menu, replaces the real duel flow
 * with a recording one and keeps every game state and leave event it hears. Most tests script the
 * bot reply on the fake backend, call Join, hand the reply over with Deliver and step the clock.
 * Order matters: the reply must be scripted before Join, and until Deliver runs the popup is still
 * waiting for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/DuelScreens.h"
#include "content/scenes/MatchClientObjects.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "game/duel/ChampionshipItem.h"
#include "game/duel/ChampionshipMenuController.h"
#include "game/duel/OnlineGameUIController.h"
#include "game/duel/SearchingOpponentPlayerInfo.h"
#include "game/duel/SearchingOpponentPopup.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/tutorial/MainTutorialController.h"
#include "tests/game/duel/screens/ScreenTestSupport.h"

namespace {

using QEL::Firebase::Prefs;

// Key for both sides of the fake backend: replies are scripted under it, and recorded calls are
// looked up by it.
constexpr const char* kBotInfo = "OnGetBotInfoV5";
// A recorded ride of championship 0, map 0, by a player of 420 rank points.
constexpr const char* kRide = R"({"rankPoints":420,"championshipId":0,"mapId":0,"botId":7})";

// Counts the triggers that were set, from the animator's log. The current state could not tell one
// trigger from two; entries of another kind with the same name are left out.
int Count(const engine::Animator& animator, const std::string& trigger) {
    int n = 0;
    for (const auto& entry : animator.log())
        if (entry.kind == engine::AnimatorLogEntry::Kind::SetTrigger && entry.name == trigger) ++n;
    return n;
}

// Text that is not a number becomes -1, which no stake or pot can be, so it breaks the comparisons
// instead of passing as zero.
int Number(const std::string& text) { return engine::NumberParse::Int(text).value_or(-1); }

// The main menu with its championship rows, the match client and the duel screens of the
// boot scene; the profile is in championship 0 (fee 100).
class Matchmaking : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The profile is filled in before the main menu loads, so the menu and its rows start from
        // these values.
        Prefs::data->currentChampionship = 0;
        Prefs::data->rankPoints = 250;
        Prefs::data->soft = 1000.0f;
        engine::SceneManager::LoadScene("MainMenu");
        Step(2);
        content::CreateMatchClient();
        // The screens answer to the recording duel flow alone: the real one would load a map.
        engine::DestroyImmediate(engine::GameObject::Find("OnlineGameController"));
        // The same recorder is passed for both roles, and it has to be in place before the duel
        // screens are created.
        DuelFlowLink::Install(*flow, *flow);
        content::CreateDuelScreens();
        Step();
        // The hub holds this popup as a general menu, so the cast gets back the type whose fields
        // the tests read.
        popup = dynamic_cast<SearchingOpponentPopup*>(
            OnlineGameUIController::Instance()->searchingOpponentPopup.Get());
        ASSERT_NE(popup, nullptr);
        flow->data.championshipId = 0;
        flow->data.mapId = 0;
        states_ = NetworkClientActions::OnGameStateChanged().Subscribe(
            [this](GameState s) { states.push_back(s); });
        left_ = NetworkClientActions::OnPlayerLeftGame().Subscribe([this](const std::string&) { ++leaves; });
    }
    void TearDown() override {
        states_ = {};
        left_ = {};
        ScreenTest::TearDown();
    }

    // The join after an entry: the popup shows, the match is joined 3 s later and the
    // opponent is found; the bot's reply is not delivered yet.
    void Join() {
        // A failed assertion in this helper ends the helper but not the test that called it.
        MenuController::OnJoinGame(0, 0);
        ASSERT_TRUE(popup->isActive());
        // The extra 0.05 s, three frames, carries the clock safely past the join at 3 s.
        StepSeconds(3.05);
        ASSERT_EQ(NetworkClient::gameState, GameState::WaitForPlayersToAccept);
    }
    SearchingOpponentPlayerInfo& Player() const { return *popup->playerInfo; }
    SearchingOpponentPlayerInfo& Opponent() const { return *popup->opponentInfo; }
    std::string Pot() const { return popup->betTotalText->text(); }
    // Searches the recorded states and not the current one, so an acceptance still counts after
    // the match has moved on.
    bool Accepted() const {
        return std::find(states.begin(), states.end(), GameState::WaitForPlayersToLoadGame) != states.end();
    }

    SearchingOpponentPopup* popup = nullptr;
    std::vector<GameState> states;
    int leaves = 0;

private:
    engine::Subscription states_;
    engine::Subscription left_;
};

// With a fee of 100 each card runs from 100 down to 0 while the pot runs from 0 up to 200. Both
// cards must show the same stake in every frame.
TEST_F(Matchmaking, AFeeOf100CountsTheCardsDownAndThePotUpToExactly200) {
    rig->backend->On(kBotInfo).Reply(kRide);
    Join();
    EXPECT_FALSE(popup->backButton->activeSelf()) << "hidden once an opponent is found";
    Deliver();
    EXPECT_EQ(Opponent().rankPoints->text(), "420");
    EXPECT_EQ(Player().rankPoints->text(), "250");
    EXPECT_TRUE(Opponent().gameObject().activeSelf());
    EXPECT_FALSE(popup->findingOpponentObject->activeSelf());
    EXPECT_EQ(Pot(), "0");
    EXPECT_EQ(Player().betText->text(), "100");
    EXPECT_TRUE(Player().betObject->activeSelf());

    std::vector<int> cards;
    std::vector<int> pot;
    // 240 frames are four seconds, longer than the whole animation, so the last sample is the
    // final value.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Step();
        cards.push_back(Number(Opponent().betText->text()));
        pot.push_back(Number(Pot()));
        EXPECT_EQ(Player().betText->text(), Opponent().betText->text());
    }
    EXPECT_EQ(cards.front(), 100);
    EXPECT_EQ(cards.back(), 0);
    // Reading the samples backwards must give a rising series. Equal neighbours are allowed, which
    // covers the frames before and after the count.
    EXPECT_TRUE(std::is_sorted(cards.rbegin(), cards.rend())) << "the stakes only go down";
    EXPECT_EQ(pot.front(), 0);
    EXPECT_EQ(Pot(), "200") << "the pot ends on exactly twice the fee";
    EXPECT_TRUE(std::is_sorted(pot.begin(), pot.end())) << "the pot only grows";
    EXPECT_TRUE(popup->animationFinished);
    EXPECT_EQ(Count(*popup->ribbonAnimator, "animate"), 1);
    EXPECT_EQ(Count(*popup->animator, "ShowLoader"), 1);
}

TEST_F(Matchmaking, AnInstantBotIsAcceptedOnlyOnceTheStakesHaveMoved) {
    rig->backend->On(kBotInfo).Reply(kRide);
    Join();
    Deliver();
    // The found clip (0.5 s), the pot's delay (0.75 s) and count (1 s), then 0.7 s and 0.55 s.
    StepSeconds(3.3);
    // The parts add up to 3.5 s: 0.5 + 0.75 + 1 + 0.7 + 0.55. At 3.3 s the match must still be
    // waiting, and at 3.7 s it must be accepted.
    EXPECT_FALSE(Accepted());
    EXPECT_FALSE(popup->animationFinished);
    StepSeconds(0.4);
    EXPECT_TRUE(popup->animationFinished);
    EXPECT_TRUE(Accepted());
    EXPECT_EQ(NetworkClient::gameState, GameState::WaitForPlayersToLoadGame);
}

TEST_F(Matchmaking, ASecondCardCompletionStartsNoSecondAnimation) {
    rig->backend->On(kBotInfo).Reply(kRide);
    Join();
    Deliver();
    // At 0.6 s the found clip of 0.5 s is over and the pot's delay is running, so the animation is
    // already under way.
    StepSeconds(0.6);
    // The match announces the opponent again while the stakes move.
    OpponentInfo again("Again", "avatar_mika");
    again.firebaseId = "bot";
    NetworkClientActions::OnFoundOpponent().Raise(again);
    Deliver();
    StepSeconds(4);
    // The second announcement does ask for the bot again and replays the found clip, but the
    // ribbon and the acceptance happen once.
    EXPECT_EQ(Calls(kBotInfo).size(), 2u);
    EXPECT_EQ(Count(*popup->animator, "FoundOpponent"), 2);
    EXPECT_EQ(Count(*popup->ribbonAnimator, "animate"), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), GameState::WaitForPlayersToLoadGame), 1);
}

TEST_F(Matchmaking, TheBackButtonIsHiddenDuringTheTutorial) {
    // Shown first without a tutorial as a control, so the hidden button further down can be put
    // down to the tutorial alone.
    popup->Show();
    EXPECT_TRUE(popup->backButton->activeSelf());
    popup->Hide(false);
    auto* tutorial = engine::GameObject::Create("Tutorial").AddComponent<MainTutorialController>();
    tutorial->tutorialActive = true;
    popup->Show();
    EXPECT_FALSE(popup->backButton->activeSelf());
}

TEST_F(Matchmaking, WithoutARecordingADrawnOpponentStandsInAndTheDuelGoesOn) {
    // The backend call fails, so no recording arrives. The rank points then come from the profile,
    // 250, and not from the 420 of the usual reply.
    rig->backend->On(kBotInfo).Fault();
    Join();
    Deliver();
    EXPECT_EQ(popup->opponent.firebaseId, "bot");
    EXPECT_FALSE(Opponent().playerName->text().empty());
    // The name is drawn, so the test compares it with what the popup stored and not with a fixed
    // text.
    EXPECT_EQ(Opponent().playerName->text(), engine::ui::EscapeRichText(popup->opponent.name));
    EXPECT_EQ(Opponent().rankPoints->text(), "250") << "the player's own rank points";
    StepSeconds(4);
    EXPECT_TRUE(Accepted());
}

TEST_F(Matchmaking, TickFourHidesThePopupThreeSecondsLaterAndCountsOneGame) {
    rig->backend->On(kBotInfo).Reply(kRide);
    Join();
    Deliver();
    StepSeconds(4);
    NetworkClientActions::OnUpdateGameStartTimer().Raise(4);
    EXPECT_EQ(Prefs::Get("fb_event_game_count", 0), 1);
    for (int tick : {3, 2, 1, 0}) {
        // Four waits of 0.7 s make 2.8 s since tick 4, so the popup is still up; the last 0.3 s
        // bring it to 3.1 s. The ticks in between must not restart the delay.
        StepSeconds(0.7);
        NetworkClientActions::OnUpdateGameStartTimer().Raise(tick);
    }
    EXPECT_TRUE(popup->isActive());
    StepSeconds(0.3);
    EXPECT_FALSE(popup->isActive());
    EXPECT_FALSE(popup->findingOpponentObject->activeSelf());
}

TEST_F(Matchmaking, TickFourOutsideADuelDoesNothing) {
    NetworkClientActions::OnUpdateGameStartTimer().Raise(4);
    StepSeconds(4);
    EXPECT_EQ(Prefs::Get("fb_event_game_count", 0), 0);
    EXPECT_FALSE(popup->isActive());
}

TEST_F(Matchmaking, LeavingWhileShownStopsTheRoutinesRefreshesTheRowsAndLeaves) {
    ChampionshipItem& row = *UiManager::GetChampionshipController()->championshipItems.at(0);
    // Switched off by hand as a marker: finding it on again later shows that leaving refreshed the
    // rows.
    row.button->SetInteractable(false);
    rig->backend->On(kBotInfo).Reply(kRide);
    Join();
    Deliver();
    StepSeconds(1);
    popup->OnLeaveGame();
    EXPECT_FALSE(popup->isActive());
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(NetworkClient::IsConnectedToGame);
    EXPECT_TRUE(row.button->interactable()) << "the rows were refreshed";
    // One second after the reply the pot has not begun to count, since the clip and the delay take
    // 1.25 s. Without the stop it would reach 200 during the next four seconds.
    const std::string pot = Pot();
    StepSeconds(4);
    EXPECT_FALSE(Accepted());
    EXPECT_EQ(Pot(), pot) << "the stake animation stopped";
    popup->OnLeaveGame();
    EXPECT_EQ(leaves, 1) << "a hidden popup leaves nothing";
}

TEST_F(Matchmaking, TheBackButtonBeforeTheOpponentCancelsThePendingJoin) {
    MenuController::OnJoinGame(0, 0);
    StepSeconds(1);
    EXPECT_TRUE(popup->backButton->GetComponent<engine::Button>()->Click().ok);
    // The join was due at 3 s and the clock now stands at 4 s, so a join that was still pending
    // would have gone through.
    StepSeconds(3);
    EXPECT_FALSE(NetworkClient::IsConnectedToGame);
    EXPECT_TRUE(Calls(kBotInfo).empty());
}

TEST_F(Matchmaking, ALostConnectionWhileShownLeavesTheMatch) {
    rig->backend->On(kBotInfo).Reply(kRide);
    Join();
    // The bot's reply is still outstanding here. Deliver hands it over after the popup has closed,
    // and it must not start the animation.
    NetworkClientActions::OnLostConnection().Raise();
    EXPECT_FALSE(popup->isActive());
    EXPECT_EQ(leaves, 1);
    Deliver();
    StepSeconds(4);
    EXPECT_FALSE(Accepted()) << "the late bot reply belongs to a duel that is over";
}

TEST_F(Matchmaking, AnOpponentsSocialIdThatIsNotAllDigitsIsNeverLookedUp) {
    rig->backend->On(kBotInfo).Reply(R"({"rankPoints":420,"championshipId":0,"mapId":0,"botId":7,)"
                                     R"("facebookData":{"id":"../../me","name":"%3Ccolor%3Dred%3EEvil"}})");
    Join();
    Deliver();
    EXPECT_TRUE(Opponent().avatar->gameObject().activeSelf()) << "no lookup hid it";
    EXPECT_EQ(Opponent().playerName->text(), engine::ui::EscapeRichText(popup->opponent.name));
    // The recorder saw no lookup for this id, and the duel is still accepted below: a malformed id
    // costs the lookup, not the match.
    EXPECT_TRUE(flow->looks.empty());
    StepSeconds(4);
    EXPECT_TRUE(Accepted());
}

TEST_F(Matchmaking, OtherPlayersNamesAreShownEscaped) {
    rig->backend->On(kBotInfo).Reply(kRide);
    Join();
    // Announced while the bot's reply from Join is still outstanding; delivering that reply must
    // not put another name in place of this one.
    NetworkClientActions::OnFoundOpponent().Raise(OpponentInfo("<size=90>Big</size>", "avatar_mika"));
    Deliver();
    Deliver();
    EXPECT_EQ(Opponent().playerName->text(), engine::ui::EscapeRichText("<size=90>Big</size>"));
    // Guards the line above, which would also pass if the escape function returned its input
    // unchanged.
    EXPECT_NE(Opponent().playerName->text(), "<size=90>Big</size>");
}

TEST_F(Matchmaking, ADestroyedPopupHearsNoHubEvent) {
    rig->backend->On(kBotInfo).Reply(kRide);
    Join();
    // From the destruction on, the popup member points to a dead object, so the test uses just
    // this handle and the recorded states.
    engine::Handle<SearchingOpponentPopup> gone(popup);
    engine::Destroy(&popup->gameObject());
    Step();
    ASSERT_FALSE(gone);
    // A subscription left behind would call into the destroyed popup on one of these events, and
    // the late bot reply tries the same by another way.
    NetworkClientActions::OnFoundOpponent().Raise(OpponentInfo("Late", "avatar_mika"));
    NetworkClientActions::OnGameStateChanged().Raise(GameState::WaitForPlayersToAccept);
    NetworkClientActions::OnUpdateGameStartTimer().Raise(4);
    NetworkClientActions::OnDisconnectedFromServer().Raise("debug");
    NetworkClientActions::OnLostConnection().Raise();
    NetworkClientActions::OnPlayerLeftGame().Raise("bot");
    Deliver();
    StepSeconds(5);
    EXPECT_FALSE(Accepted());
}

}  // namespace

namespace {

// Looks the image up again by its path at each call. Nothing is checked for null, so the popup and
// its child objects must exist.
engine::Image& Face() {
    engine::GameObject* canvas = engine::GameObject::Find("SearchingOpponentPopup");
    return *canvas->transform()
                .Find("Panel/FindingOpponent/SearchingFace")
                ->gameObject()
                .GetComponent<engine::Image>();
}

TEST_F(Matchmaking, TheSearchingFaceChangesOnEveryLoopOfTheSearchOnly) {
    // A fixed seed makes the drawn faces the same in each run, so the demand for at least two
    // different ones does not depend on luck.
    engine::Random::InitState(3);
    popup->Show();
    Step();
    EXPECT_EQ(popup->animator->GetCurrentAnimatorStateInfo().name, "SearchingOpponent");
    const std::string before = Face().spriteName();
    // Sampled in the middle of each loop.
    StepSeconds(0.6);
    std::set<std::string> faces;
    for (int loop = 0; loop < 8; ++loop) {
        // A loop lasts 1.2 s and the first 0.6 s were already stepped, so the samples fall at 1.8
        // s, 3.0 s and so on, well away from the moment the face changes.
        StepSeconds(1.2);
        faces.insert(Face().spriteName());
    }
    EXPECT_EQ(before, "") << "the first face comes with the first completed loop";
    EXPECT_GE(faces.size(), 2u);
    // A result of 0 from rfind with start position 0 means that the name begins with this prefix.
    for (const std::string& face : faces) EXPECT_EQ(face.rfind("avatar_", 0), 0u) << face;

    popup->animator->SetTrigger("FoundOpponent");
    Step();
    const std::string found = Face().spriteName();
    // Five seconds would hold four more search loops, enough for a change to show if the faces
    // were still being drawn.
    StepSeconds(5);
    EXPECT_EQ(Face().spriteName(), found) << "no new face outside the search";
}

}  // namespace
