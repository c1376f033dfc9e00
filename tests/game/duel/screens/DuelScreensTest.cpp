/*
 * Checks how the duel screens answer the events of the match hub: pausing, showing and hiding
 * panels, leaving the match and returning to the main menu. The fixture builds the match client,
 * the screens and the connectivity watch inside a small race scene. Tests then raise hub events
 * directly, or change the reachability and let the watch raise them. Results are read from panel
 * activity, the global time scale, the active scene and a count of leave events. A derived fixture
 * adds the accept popup, whose panels it creates by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/DuelScreens.h"
#include "content/scenes/MatchClientObjects.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/loader/Loader.h"
#include "game/duel/BeforeMatchCountdownPopup.h"
#include "game/duel/ConnectivityManager.h"
#include "game/duel/DisconnectPopup.h"
#include "game/duel/FoundGamePopup.h"
#include "game/duel/LostConnectionPopup.h"
#include "game/duel/MainMenuOnlineController.h"
#include "game/duel/OnlineGameUIController.h"
#include "game/duel/SetNicknameButton.h"
#include "game/duel/WaitForAllLoadGamePopup.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/SetNamePopup.h"
#include "tests/game/duel/screens/ScreenTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::Application;
using engine::NetworkReachability;
using QEL::Firebase::Prefs;

std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

// Gives null both when no object has the name and when the object lacks the component, so a caller
// that has not built the object itself should check the result.
template <class T>
T* Find(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object ? object->GetComponent<T>() : nullptr;
}

// A race scene (an empty stand-in), the match client, the connectivity watch and the
// duel screens of the boot scene.
class DuelScreens : public screens_test::ScreenTest {
protected:
    // The race scene is loaded and stepped first, so the client and the screens are created with
    // "Race" already active. The leave subscription comes last, and so the count covers just what
    // a test does itself.
    void SetUp() override {
        ScreenTest::SetUp();
        engine::SceneManager::RegisterScene("Race", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Race");
        Step();
        content::CreateMatchClient();
        content::CreateDuelScreens();
        engine::GameObject::Create("ConnectivityManager").AddComponent<ConnectivityManager>();
        Step();
        left_ = NetworkClientActions::OnPlayerLeftGame().Subscribe([this](const std::string&) { ++leaves; });
    }
    void TearDown() override {
        // The callback writes to a member of this fixture, so it is released before the base
        // teardown runs.
        left_ = {};
        ScreenTest::TearDown();
    }

    // Dereferences the lookup without a check, which relies on SetUp having created the popup
    // under this name.
    engine::GameObject& LostPanel() { return *Find<LostConnectionPopup>("LostConnectionPopup")->popup; }
    void Offline() { Application::SetInternetReachability(NetworkReachability::NotReachable); }
    void Online() { Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork); }

    int leaves = 0;

private:
    engine::Subscription left_;
};

// One row of the table below. With profile false the tutorial step is not used, because the whole
// profile is removed. The last field drives three expectations: the active scene, whether the
// match is still joined, and the number of leaves.
struct ReturnCase {
    std::string name;
    bool profile;
    int tutorialStep;
    bool backToMainMenu;
};
// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class ConnectionReturn : public DuelScreens, public testing::WithParamInterface<ReturnCase> {};

// Takes one match through a loss and a return. The pause and its end are the same for each row;
// what differs is whether the return also leaves the match and loads the main menu.
TEST_P(ConnectionReturn, TheRacePausesOfflineAndTheReturnGoesBackToTheMainMenuPastTheEarlyTutorial) {
    const ReturnCase& c = GetParam();
    if (c.profile) {
        Prefs::data->currentTutorialStep = c.tutorialStep;
    } else {
        // Leaves the profile pointer empty, so the return has to be handled without a tutorial
        // step to read.
        Prefs::data.reset();
    }
    // Joining first makes the later leave visible: IsConnectedToGame has to be true before it can
    // turn false.
    NetworkClientActions::OnJoinGame(0, 0);
    ASSERT_TRUE(NetworkClient::IsConnectedToGame);

    Offline();
    // One second gives the connectivity watch time for its next check, which raises the loss.
    StepSeconds(1);
    EXPECT_TRUE(LostPanel().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the race and every scaled timer stop";
    EXPECT_TRUE(OnlineGameUIController::Instance()->disconnected);

    Online();
    StepSeconds(1);
    EXPECT_FALSE(LostPanel().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(OnlineGameUIController::Instance()->disconnected);
    // The scene change asked for by the return needs some frames before the active scene differs.
    // In the rows that resume, the same frames show that no load was started.
    Step(3);
    EXPECT_EQ(ActiveScene(), c.backToMainMenu ? "MainMenu" : "Race");
    EXPECT_EQ(NetworkClient::IsConnectedToGame, !c.backToMainMenu);
    EXPECT_EQ(leaves, c.backToMainMenu ? 1 : 0);
}

// Steps 5 and 6 sit on both sides of the limit: 5 resumes the race and 6 goes to the main menu.
// Step 21 stands for a finished tutorial, and the last row has no profile at all.
INSTANTIATE_TEST_SUITE_P(Table, ConnectionReturn,
                         testing::Values(ReturnCase{"tutorial step 6 leaves the duel", true, 6, true},
                                         ReturnCase{"tutorial done leaves the duel", true, 21, true},
                                         ReturnCase{"tutorial step 5 resumes", true, 5, false},
                                         ReturnCase{"no profile yet resumes", false, 0, false}),
                         testing_support::CaseName{});

TEST_F(DuelScreens, AReturnDuringALoadReplacesThatLoadsCompletionWithTheMainMenu) {
    Prefs::data->currentTutorialStep = 21;
    engine::SceneManager::RegisterScene("Map0", [](engine::Scene&) {});
    int ownCompletion = 0;
    // Raised on the hub rather than through the reachability, so the loss and the return fall
    // exactly before and after the start of the load, with no frames between them.
    NetworkClientActions::OnLostConnection().Raise();
    Loader::LoadLevel(
        "Map0", [&] { ++ownCompletion; }, engine::LoadSceneMode::Single, true, 0.0f);
    ASSERT_TRUE(Loader::IsLoadingLevel());
    NetworkClientActions::OnConnected().Raise();
    // The match is left at once, although the change to the main menu has to wait for the load.
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(ActiveScene(), "Race") << "the running load is not interrupted";
    engine().RunUntil([] { return !Loader::IsLoadingLevel(); }, 30);
    EXPECT_EQ(ActiveScene(), "Map0");
    // The loader runs the completion action when the load is done.
    ASSERT_TRUE(Loader::OnSceneLoaded);
    // Called by hand to run whatever completion is now stored. It starts a second load, this time
    // of the main menu, which is why the test waits for the loader again below.
    Loader::OnSceneLoaded();
    engine().RunUntil([] { return !Loader::IsLoadingLevel(); }, 30);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(ownCompletion, 0) << "the running load's own completion is dropped";
}

TEST_F(DuelScreens, OnlyALossIsAnsweredAndOnlyOnce) {
    Prefs::data->currentTutorialStep = 21;
    NetworkClientActions::OnConnected().Raise();
    Step(3);
    EXPECT_EQ(ActiveScene(), "Race") << "a connection without a loss changes nothing";
    // A disconnect reported by the server sets the same flag as a lost connection, without any
    // change in reachability.
    NetworkClientActions::OnDisconnectedFromServer().Raise("debug");
    EXPECT_TRUE(OnlineGameUIController::Instance()->disconnected);
}

TEST_F(DuelScreens, TheOverlayComesUpAtThreeWithOneSoundAndGoesASecondAfterTheStart) {
    content::CreateCountdownOverlay();
    Step();
    auto* overlay = Find<BeforeMatchCountdownPopup>("BeforeMatchCountdownPopup");
    ASSERT_NE(overlay, nullptr);
    engine::LogCapture log;
    // The sound is observed through the log. The search text includes the quotation marks, so an
    // entry that merely mentions a longer name such as BeforeMatchCountdownPopup is not counted.
    auto sounds = [&] {
        int n = 0;
        for (const auto& entry : log.entries())
            if (entry.message.find("\"Countdown\"") != std::string::npos) ++n;
        return n;
    };
    for (int tick : {10, 9, 8, 7, 6, 5, 4}) {
        NetworkClientActions::OnUpdateGameStartTimer().Raise(tick);
        EXPECT_FALSE(overlay->popup->activeSelf()) << "tick " << tick;
    }
    EXPECT_EQ(sounds(), 0);
    for (int tick : {3, 2, 1, 0}) {
        NetworkClientActions::OnUpdateGameStartTimer().Raise(tick);
        EXPECT_TRUE(overlay->popup->activeSelf()) << "tick " << tick;
        // Lets a full second pass after each tick, so an overlay that closed itself between ticks
        // would be caught at the next one, and a sound repeated over time would raise the count.
        StepSeconds(1);
    }
    EXPECT_EQ(sounds(), 1) << "one sound, at the tick 3";
    NetworkClientActions::OnGameStateChanged().Raise(GameState::GameStarted);
    // The two steps bracket the one-second delay: still visible after 0.9 s, gone after 1.1 s.
    StepSeconds(0.9);
    EXPECT_TRUE(overlay->popup->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(overlay->popup->activeSelf());
}

TEST_F(DuelScreens, TheDebugDisconnectionShowsItsMessagePausesAndLoadsTheMainMenu) {
    auto* popup = Find<DisconnectPopup>("DisconnectPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isShown());
    // Raises the disconnect with the reason "debug", which the popup puts below its own text after
    // an empty line.
    NetworkClientActions::DebugOnDisconnectedFromServer();
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->message->text(), "disconnected\n\ndebug");
    EXPECT_EQ(popup->buttonText->text(), "Close");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The load has to finish although the popup has set the time scale to zero.
    Step(2);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    ASSERT_TRUE(popup->isShown()) << "the popup lasts across the load";
    EXPECT_TRUE(popup->button->Click().ok);
    EXPECT_FALSE(popup->isShown());
    // Closing the popup is what ends the pause; loading the main menu did not.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(DuelScreens, TheWaitingPanelShowsExactlyWhileTheCourseLoads) {
    auto* waiting = Find<WaitForAllLoadGamePopup>("WaitForAllLoadGamePopup");
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->popup->activeSelf());
    NetworkClientActions::OnGameStateChanged().Raise(GameState::WaitForPlayersToLoadGame);
    EXPECT_TRUE(waiting->popup->activeSelf());
    NetworkClientActions::OnGameStateChanged().Raise(GameState::BeforeStartCountdown);
    EXPECT_FALSE(waiting->popup->activeSelf());
}

TEST_F(DuelScreens, TheMainMenuWidgetShowsTheNameEscapedAndTheNicknameButtonOpensThePopup) {
    // The widget needs a canvas to live under, so a bare one with a stretched panel takes the
    // place of the menu.
    engine::GameObject& panel =
        engine::ui::CreateStretched("Panel", engine::ui::CreateCanvas("Menu").transform()).gameObject();
    content::CreateMainMenuOnline(panel.transform());
    Step();
    engine::Transform* online = panel.transform().Find("Online");
    ASSERT_NE(online, nullptr);
    auto* widget = online->gameObject().GetComponent<MainMenuOnlineController>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->playerName->text(), engine::ui::EscapeRichText(NetworkClient::PlayerName()));
    NetworkClientActions::OnSetPlayerName().Raise("<b>Kim</b>");
    // The expected text goes through the same escape function, so the test asks that markup is
    // escaped without fixing how the escaped form looks.
    EXPECT_EQ(widget->playerName->text(), engine::ui::EscapeRichText("<b>Kim</b>"));
    EXPECT_EQ(widget->onlineCount->text(), "Online") << "the scene's text until a count arrives";
    NetworkClientActions::OnUpdateOnlineCount().Raise(5);
    EXPECT_EQ(widget->onlineCount->text(), "Online: 5");

    SetNamePopup* nickname = OnlineGameUIController::Instance()->nicknamePopup.Get();
    ASSERT_NE(nickname, nullptr);
    EXPECT_FALSE(nickname->popup->activeSelf());
    engine::Transform* button = online->Find("NicknameButton");
    ASSERT_NE(button, nullptr);
    // Goes through the real button, so the test also covers the link from the click to the popup
    // held by the duel screens.
    EXPECT_TRUE(button->gameObject().GetComponent<engine::Button>()->Click().ok);
    EXPECT_TRUE(nickname->popup->activeSelf());
}

TEST_F(DuelScreens, ASecondHubOfTheDuelScreensRemovesItself) {
    OnlineGameUIController* first = OnlineGameUIController::Instance();
    // Held by handle, since the object is expected to be gone after the next step and a pointer
    // could not be tested then.
    engine::Handle<engine::GameObject> second(
        &engine::GameObject::Create("Another").AddComponent<OnlineGameUIController>()->gameObject());
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(OnlineGameUIController::Instance(), first);
}

// The live-opponent accept step, built as a scene would hold it.
class FoundGame : public DuelScreens {
protected:
    void SetUp() override {
        DuelScreens::SetUp();
        // The scope lasts until the end of SetUp, so the popup is added and its three panel fields
        // are filled while construction is still open.
        engine::Engine::ConstructionScope scope(engine());
        engine::GameObject& root = engine::GameObject::Create("FoundGamePopup");
        popup = root.AddComponent<FoundGamePopup>();
        // Goes through the addresses of the three fields, so that the assignment at the end of the
        // loop writes into the popup itself and not into a copy.
        for (auto* panel : {&popup->foundGamePopup, &popup->waitForOthersPopup, &popup->someoneLeftPopup}) {
            engine::GameObject& child = engine::GameObject::Create("Panel");
            child.transform().SetParent(&root.transform(), false);
            *panel = &child;
        }
    }
    bool Shown(const engine::Handle<engine::GameObject>& panel) const { return panel->activeSelf(); }

    FoundGamePopup* popup = nullptr;
};

TEST_F(FoundGame, PausesWhileAnOpponentIsFoundAndAcceptingLoadsTheGame) {
    EXPECT_FALSE(Shown(popup->foundGamePopup));
    NetworkClientActions::OnJoinGame(0, 0);
    EXPECT_TRUE(Shown(popup->foundGamePopup));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    popup->OnAcceptGame();
    // Accepting moves the match straight on to loading here, so the panel for waiting on others is
    // already closed again when the call returns.
    EXPECT_EQ(NetworkClient::gameState, GameState::WaitForPlayersToLoadGame);
    EXPECT_FALSE(Shown(popup->waitForOthersPopup)) << "the new state closes every panel";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FoundGame, AnOpponentLeavingShowsItsPanelUntilClosedAndLeavingLeavesTheMatch) {
    // Raised without a joined match: the popup goes by the state it is told, and this one makes it
    // show that somebody left.
    NetworkClientActions::OnGameStateChanged().Raise(GameState::WaitForPlayersToJoin);
    EXPECT_TRUE(Shown(popup->someoneLeftPopup));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    popup->OnCloseSomeoneLeftPopup();
    EXPECT_FALSE(Shown(popup->someoneLeftPopup));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    NetworkClientActions::OnJoinGame(0, 0);
    // A disconnect closes the panel but is not a leave. The count of 1 at the end comes from
    // OnLeaveGame alone.
    NetworkClientActions::OnDisconnectedFromServer().Raise("debug");
    EXPECT_FALSE(Shown(popup->foundGamePopup));
    NetworkClientActions::OnGameStateChanged().Raise(GameState::WaitForPlayersToAccept);
    popup->OnLeaveGame();
    EXPECT_FALSE(Shown(popup->foundGamePopup));
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(NetworkClient::IsConnectedToGame);
}

}  // namespace

namespace {

TEST_F(DuelScreens, TheBootScenesScreensLastAcrossSceneLoads) {
    OnlineGameUIController* ui = OnlineGameUIController::Instance();
    ASSERT_NE(ui, nullptr);
    // Handles turn false when their target is destroyed, so they show whether the popup lasted;
    // the hub itself is compared by address.
    engine::Handle<MenuBase> matchmaking = ui->searchingOpponentPopup;
    engine::SceneManager::LoadScene("MainMenu");
    Step(2);
    EXPECT_EQ(OnlineGameUIController::Instance(), ui);
    EXPECT_TRUE(matchmaking);
    EXPECT_TRUE(ui->nicknamePopup);
    for (const char* name : {"LostConnectionPopup", "DisconnectPopup", "WaitForAllLoadGamePopup"})
        EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;
    ASSERT_NE(ConnectivityManager::Instance(), nullptr);
}

}  // namespace
