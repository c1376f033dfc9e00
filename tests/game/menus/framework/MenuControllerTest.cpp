/*
 * Exercises the controller that keeps the stack of open menus. Showing a menu puts it on the
 * stack, the back key acts on the top entry, and a clean-up pass at regular frames drops hidden or
 * destroyed entries and can make the menu below replay its entrance. The tests place presses and
 * hides on chosen frames relative to that pass, then step the frame that matters. Further groups
 * cover the delayed switch to a full-screen menu, preview cameras, the delayed join of a duel, and
 * calls made with no controller at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/duel/OnlineGameUIController.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/RenderTextureCamera.h"
#include "tests/game/menus/framework/MenuTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using menus_test::BuiltMenu;
using menus_test::InstantCount;
using menus_test::ShowCount;

// Three menus: a full screen at the bottom, a hidden one waiting for the clean-up in the
// middle, and a popup on top.
class ThreeMenus : public menus_test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        screen = Make("Screen");
        middle = Make("Middle");
        top = Make("Top");
        screen.menu->Show();
        middle.menu->Show();
        top.menu->Show();
        // Hidden after all three are on the stack, Middle stays as an inactive entry until a pass
        // runs. Its presence in later stack lists therefore tells whether a pass has happened.
        middle.menu->Hide(true);
    }
    // Reads the stack of the fixture's own controller, which need not be the current instance. A
    // destroyed menu's handle tests false and gives "?" instead of being followed.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& e : controller().menuActive())
            names.push_back(e.menu ? e.menu->gameObject().name() : "?");
        return names;
    }
    // The base accessor is not const, so constness is cast away for Stack(). This is defined
    // behaviour because the fixture object itself is created non-const.
    MenuController& controller() const { return const_cast<ThreeMenus*>(this)->MenuTest::controller(); }

    BuiltMenu screen, middle, top;
};

enum class BackSetup { EmptyStack, Plain, TopBlocksClose, KeyLocked, OlderController };

struct BackCase {
    const char* name;
    BackSetup setup;
    bool topHides;
    bool cleanUpThatFrame;
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackKey : public ThreeMenus, public ::testing::WithParamInterface<BackCase> {};

// The back key lands on a clean-up frame.
TEST_P(BackKey, ClosesTheTopUnlessBlockedLockedOrNotTheInstance) {
    const BackCase& c = GetParam();
    switch (c.setup) {
        case BackSetup::EmptyStack:
            MenuController::ClearAllMenu();
            break;
        case BackSetup::Plain:
            break;
        case BackSetup::TopBlocksClose:
            top.menu->SetBlockClose();
            break;
        case BackSetup::KeyLocked:
            MenuController::SetLockBackButton(true);
            break;
        case BackSetup::OlderController:
            // The newer controller becomes the instance, and the older one, still holding the
            // three menus, must then neither close nor clean up.
            MakeController("Newer");
            break;
    }
    // Stops just before the clean-up frame, so the press and the pass compete for the same Step.
    StepToFrame(NextCleanUpFrame());
    engine::InputSimulator::PressBack();
    Step();
    if (c.setup == BackSetup::EmptyStack) {
        EXPECT_TRUE(controller().menuActive().empty());
        EXPECT_TRUE(top.menu->isActive());
        return;
    }
    EXPECT_EQ(top.menu->isActive(), !c.topHides);
    EXPECT_TRUE(screen.menu->isActive());
    const std::vector<std::string> kept{"Screen", "Middle", "Top"};
    const std::vector<std::string> cleaned{"Screen", "Top"};
    // A press that reaches the top menu takes the place of the pass, even when that menu blocks
    // it: Middle stays. With the key locked the press is ignored, the pass runs and the stack
    // becomes Screen, Top.
    EXPECT_EQ(Stack(), c.cleanUpThatFrame ? cleaned : kept);
}

INSTANTIATE_TEST_SUITE_P(
    MenuController, BackKey,
    ::testing::Values(BackCase{"empty stack", BackSetup::EmptyStack, false, false},
                      BackCase{"closes the top", BackSetup::Plain, true, false},
                      BackCase{"top blocks close", BackSetup::TopBlocksClose, false, false},
                      BackCase{"key locked", BackSetup::KeyLocked, false, true},
                      BackCase{"an older controller", BackSetup::OlderController, false, false}),
    testing_support::CaseName());

TEST_F(ThreeMenus, OnePressClosesOneMenuWithTwoControllers) {
    MenuController& newer = MakeController("Newer");
    EXPECT_EQ(MenuController::instance(), &newer);
    BuiltMenu later = Make("Later");
    later.menu->Show();
    // Later goes to the newer controller alone, so one press handled by both would close Later and
    // Top together.
    ASSERT_EQ(newer.menuActive().size(), 1u);
    engine::InputSimulator::PressBack();
    Step();
    EXPECT_FALSE(later.menu->isActive());
    EXPECT_TRUE(top.menu->isActive());
}

TEST_F(ThreeMenus, APopupOverAScreenLeavesTheScreensAnimatorsAlone) {
    BuiltMenu popup = Make("Popup");
    const int screenShows = ShowCount(*screen.visibility);
    popup.menu->Show();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Screen", "Middle", "Top", "Popup"}));
    EXPECT_EQ(ShowCount(*screen.visibility), screenShows);
    EXPECT_TRUE(screen.visibility->GetBool("Show"));
    EXPECT_TRUE(screen.child->enabled());
}

struct ReplayCase {
    const char* name;
    bool instantOnBack;
    bool topIsWheel;
    int replays;
    int instants;
};
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class EntranceReplay : public menus_test::MenuTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(EntranceReplay, TheMenuBelowReplaysAtTheFirstCleanUpFrameAfterTheBackKey) {
    const ReplayCase& c = GetParam();
    BuiltMenu below = Make("Below", [&](MenuBase& m) { m.showInstantOnBack = c.instantOnBack; });
    BuiltMenu above = Make("Above", [&](MenuBase& m) { m.loadingWheel = c.topIsWheel; });
    below.menu->Show();
    above.menu->Show();
    // The baseline includes the first Show. If it is 1, the plain case must reach 1 + 1 = 2 after
    // the pass, while the loading wheel case must stay at 1.
    const int shows = ShowCount(*below.visibility);
    // The key lands one frame after a clean-up frame: the next pass is the fifth frame on.
    StepToFrame(NextCleanUpFrame() + 1);
    engine::InputSimulator::PressBack();
    Step();
    ASSERT_FALSE(above.menu->isActive());
    const std::int64_t pass = NextCleanUpFrame();
    StepToFrame(pass);
    // The upper menu is closed by now, but the pass frame has not run yet, so the replay must not
    // have started.
    EXPECT_EQ(ShowCount(*below.visibility), shows);
    Step();
    EXPECT_EQ(controller().menuActive().size(), 1u);
    EXPECT_EQ(ShowCount(*below.visibility) - shows, c.replays);
    EXPECT_EQ(InstantCount(*below.visibility), c.instants);
}

INSTANTIATE_TEST_SUITE_P(MenuController, EntranceReplay,
                         ::testing::Values(ReplayCase{"plain", false, false, 1, 0},
                                           ReplayCase{"instant on back", true, false, 1, 1},
                                           ReplayCase{"the loading wheel goes", false, true, 0, 0}),
                         testing_support::CaseName());

TEST_F(ThreeMenus, TwoAdjacentHiddenMenusGoInOnePass) {
    // Middle and Top are now both hidden and next to each other. Removing one shifts the entries
    // after it, so a pass that then stepped ahead could leave the neighbour behind.
    top.menu->Hide(true);
    StepToFrame(NextCleanUpFrame());
    Step();
    EXPECT_EQ(Stack(), std::vector<std::string>{"Screen"});
}

TEST_F(ThreeMenus, DestroyedMenusAreDroppedByThePassAndByClearDestroyedMenu) {
    engine::DestroyImmediate(&top.menu->gameObject());
    // Destroying a menu does not touch the stack: the entry stays, with an empty handle.
    EXPECT_EQ(controller().menuActive().size(), 3u);
    MenuController::ClearDestroyedMenu();
    // Middle is hidden but not destroyed, so this call keeps it; the later pass removes both it
    // and the destroyed Screen.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Screen", "Middle"}));
    engine::DestroyImmediate(&screen.menu->gameObject());
    StepToFrame(NextCleanUpFrame());
    Step();
    EXPECT_TRUE(controller().menuActive().empty());
}

TEST_F(ThreeMenus, CloseAllMenuHidesEveryMenuWithoutCloseEvents) {
    int closes = 0;
    for (auto* m : {screen.menu, middle.menu, top.menu}) m->actionOnClose.AddListener([&] { ++closes; });
    MenuController::CloseAllMenu();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(controller().menuActive().empty());
    EXPECT_FALSE(screen.menu->isActive());
    EXPECT_FALSE(top.menu->isActive());
}

TEST_F(ThreeMenus, ClearAllMenuEmptiesTheStackAndReleasesTheBackKey) {
    BuiltMenu locking = Make("Locking", [](MenuBase& m) { m.lockBackButton = true; });
    locking.menu->Show();
    EXPECT_TRUE(MenuController::lockBackButton());
    MenuController::ClearAllMenu();
    EXPECT_TRUE(controller().menuActive().empty());
    // Clearing forgets the menus without hiding them, so the lock has to be released even though
    // the locking menu is still active.
    EXPECT_TRUE(locking.menu->isActive());
    EXPECT_FALSE(MenuController::lockBackButton());
}

TEST_F(ThreeMenus, AMenuDestroyedWhileHoldingTheBackKeyReleasesItAtTheNextPass) {
    BuiltMenu locking = Make("Locking", [](MenuBase& m) { m.lockBackButton = true; });
    BuiltMenu alsoLocking = Make("AlsoLocking", [](MenuBase& m) { m.lockBackButton = true; });
    locking.menu->Show();
    alsoLocking.menu->Show();
    // A destroyed menu gets no Hide call here that could release the lock, so the pass has to
    // settle it from the menus that remain. One locking menu is left, and the key stays locked.
    engine::DestroyImmediate(&alsoLocking.menu->gameObject());
    StepToFrame(NextCleanUpFrame());
    Step();
    // Another open menu still holds it.
    EXPECT_TRUE(MenuController::lockBackButton());
    engine::DestroyImmediate(&locking.menu->gameObject());
    StepToFrame(NextCleanUpFrame());
    Step();
    EXPECT_FALSE(MenuController::lockBackButton());
    engine::InputSimulator::PressBack();
    Step();
    EXPECT_FALSE(top.menu->isActive());
}

TEST_F(ThreeMenus, ABelowOneRefreshIntervalReadsOneWithAWarning) {
    engine::LogCapture log;
    controller().refreshInterval = 0;
    // With an interval of 1 each frame is a clean-up frame, so the single Step below already drops
    // Middle.
    EXPECT_EQ(controller().RefreshInterval(), 1);
    Step();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Screen", "Top"}));
    controller().refreshInterval = -4;
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// ---- full-screen switching

class FullScreenSwitch : public menus_test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        covered = Make("Covered", [](MenuBase& m) {
            m.useHideAnimations = true;
            m.hideAnimationTime = 0.4f;
        });
        full = Make("Full", [](MenuBase& m) { m.isFullScreenMenu = true; });
        covered.menu->Show();
    }
    BuiltMenu covered, full;
};

TEST_F(FullScreenSwitch, ShowsAfterTheCoveredMenusHideInRealTimeAtTimeScaleZero) {
    engine::Time::SetTimeScale(0.0f);
    full.menu->Show();
    EXPECT_FALSE(full.menu->isActive());
    EXPECT_FALSE(covered.visibility->GetBool("Show"));
    // 0.35 s falls inside the covered menu's 0.4 s hide, and 0.45 s in total falls after it.
    StepSeconds(0.35);
    EXPECT_FALSE(full.menu->isActive());
    StepSeconds(0.1);
    EXPECT_TRUE(full.menu->isActive());
    // The covered menu stays open in the stack; only its animators played out.
    EXPECT_TRUE(covered.menu->isActive());
    EXPECT_FALSE(covered.child->enabled());
    EXPECT_EQ(MenuController::StackNames(), (std::vector<std::string>{"Covered", "Full"}));
}

TEST_F(FullScreenSwitch, TheCurrentTopShowsAtOnce) {
    full.menu->Show();
    // Lets the first switch finish, since 0.5 s is more than the 0.4 s hide. No frame is stepped
    // after the HideMenu call, so Full is hidden but still the top entry when it is shown again.
    StepSeconds(0.5);
    full.menu->HideMenu(false);
    const int coveredHides = menus_test::HideCount(*covered.visibility);
    full.menu->Show();
    EXPECT_TRUE(full.menu->isActive());
    EXPECT_EQ(menus_test::HideCount(*covered.visibility), coveredHides);
}

TEST_F(FullScreenSwitch, StillShowsWhenTheCoveredMenuIsDestroyedDuringItsHide) {
    full.menu->Show();
    StepSeconds(0.2);
    // Halfway through the wait. At 0.2 + 0.3 = 0.5 s the switch must have gone on without the menu
    // it was waiting for.
    engine::Destroy(&covered.menu->gameObject());
    StepSeconds(0.3);
    EXPECT_TRUE(full.menu->isActive());
    EXPECT_EQ(MenuController::StackNames(), std::vector<std::string>{"Full"});
}

TEST_F(FullScreenSwitch, AJoiningPlayerLeavingDoesNotCancelASwitch) {
    full.menu->Show();
    // The same event cancels a pending join in the JoinGame tests, so the menu switch must not be
    // stopped along with it.
    NetworkClientActions::OnPlayerLeftGame().Raise("bot");
    StepSeconds(0.5);
    EXPECT_TRUE(full.menu->isActive());
}

// ---- preview cameras

TEST_F(ThreeMenus, APreviewCameraGoesOffOneSecondOfGameTimeAfterItsMenuStopsBeingTheTop) {
    engine::Camera* camera = engine::GameObject::Create("Preview").AddComponent<engine::Camera>();
    auto* preview = engine::GameObject::Create("PreviewHolder").AddComponent<RenderTextureCamera>();
    preview->camera = engine::Handle<engine::Camera>(camera);
    auto* gone = engine::GameObject::Create("GoneHolder").AddComponent<RenderTextureCamera>();
    BuiltMenu shop = Make("Shop", [&](MenuBase& m) {
        m.renderTextures = {engine::Handle<RenderTextureCamera>(preview),
                            engine::Handle<RenderTextureCamera>(gone)};
    });
    // Destroyed after the shop has taken its handle, so showing the shop has to skip an empty
    // entry in the list.
    engine::DestroyImmediate(&gone->gameObject());
    camera->SetEnabled(false);
    shop.menu->Show();
    EXPECT_TRUE(camera->enabled());

    BuiltMenu over = Make("Over");
    over.menu->Show();
    engine::Time::SetTimeScale(0.0f);
    // Three seconds with the time scale at zero add nothing to game time. The countdown then runs
    // from the change to 1.0: 0.9 s is too early, and 0.9 + 0.2 = 1.1 s is past the one second.
    StepSeconds(3.0);
    EXPECT_TRUE(camera->enabled());
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.9);
    EXPECT_TRUE(camera->enabled());
    StepSeconds(0.2);
    EXPECT_FALSE(camera->enabled());

    // The top again: the pass that drops the menu above has already passed the shop, so
    // the camera is on from the pass after.
    over.menu->Hide(true);
    StepToFrame(NextCleanUpFrame());
    Step();
    EXPECT_FALSE(camera->enabled());
    StepToFrame(NextCleanUpFrame());
    Step();
    EXPECT_TRUE(camera->enabled());
}

// ---- joining a duel

class JoinGame : public menus_test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        searching = Make("Searching");
        ui = engine::GameObject::Create("OnlineGameUI").AddComponent<OnlineGameUIController>();
        ui->searchingOpponentPopup = engine::Handle<MenuBase>(searching.menu);
        join = NetworkClientActions::OnPlayerJoinedGame().Subscribe([this] { ++joins; });
    }
    BuiltMenu searching;
    OnlineGameUIController* ui = nullptr;
    engine::Subscription join;
    int joins = 0;
};

TEST_F(JoinGame, ShowsTheSearchingPopupThenJoinsThreeSecondsOfRealTimeLater) {
    // A wait in game time would stand still here; 2.9 s is before the three seconds and 3.1 s
    // after.
    engine::Time::SetTimeScale(0.0f);
    MenuController::OnJoinGame(2, 7);
    EXPECT_TRUE(searching.menu->isActive());
    StepSeconds(2.9);
    EXPECT_EQ(joins, 0);
    StepSeconds(0.2);
    EXPECT_EQ(joins, 1);
    EXPECT_TRUE(NetworkClient::IsConnectedToGame);
    EXPECT_EQ(NetworkClient::gameState, GameState::WaitForPlayersToAccept);
}

TEST_F(JoinGame, APlayerLeavingCancelsThePendingJoin) {
    MenuController::OnJoinGame(2, 7);
    StepSeconds(1.0);
    // Raised one second into the wait. The 3.0 s after it reach 4.0 s, past the time at which the
    // join was due.
    NetworkClientActions::OnPlayerLeftGame().Raise("bot");
    StepSeconds(3.0);
    EXPECT_EQ(joins, 0);
    EXPECT_FALSE(NetworkClient::IsConnectedToGame);
    // The cancel affects the pending join alone; a new one must run its full wait and raise the
    // event.
    MenuController::OnJoinGame(3, 1);
    StepSeconds(3.1);
    EXPECT_EQ(joins, 1);
}

// ---- without a controller

TEST(MenuControllerAbsent, EveryStaticCallLogsAnErrorAndDoesNothing) {
    // A bare engine instead of the menu fixture, which would have supplied a controller.
    engine::Engine e;
    engine::LogCapture log;
    MenuBase* menu = engine::GameObject::Create("Lonely").AddComponent<MenuBase>();
    menu->Show();
    EXPECT_TRUE(menu->isActive());
    MenuController::ShowMenu(menu);
    MenuController::ClearDestroyedMenu();
    MenuController::ClearAllMenu();
    MenuController::CloseAllMenu();
    MenuController::OnJoinGame(0, 0);
    EXPECT_TRUE(MenuController::StackNames().empty());
    // Show and the five static calls from ShowMenu to OnJoinGame log at least one error each: 1 +
    // 5 = 6.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 6u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[MenuController] AddMenu without a menu controller"));
}

}  // namespace
