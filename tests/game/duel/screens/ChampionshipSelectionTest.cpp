/*
 * Drives the championship screen of the real main menu, with a test backend answering its
 * requests. A test sets up the profile and the reply, opens the menu, taps a row and delivers the
 * reply, then checks the rows, the request sent and whether a match was joined. The rows read the
 * profile and content when refreshed, so changes made after opening need another refresh to show.
 * Joining comes seconds after the reply, so the tests step time before they check it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/core/data/FbClientActions.h"
#include "game/duel/ChampionshipItem.h"
#include "game/duel/ChampionshipMenuController.h"
#include "game/duel/ChampionshipPossibleTrack.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"
#include "game/ride/track/GameController.h"
#include "tests/game/duel/screens/ScreenTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::Prefs;

constexpr const char* kEntry = "TryEnterChampionshipV2";

// The main menu as the game builds it, its championship screen shown.
class ChampionshipSelection : public screens_test::ScreenTest {
protected:
    // Counts joins from the start of each test, as the join is raised by a delayed step and not by
    // the tap itself.
    void SetUp() override {
        ScreenTest::SetUp();
        joined_ = NetworkClientActions::OnPlayerJoinedGame().Subscribe([this] { ++joins; });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is dropped before the base class tears the
        // scene down.
        joined_ = {};
        ScreenTest::TearDown();
    }

    void OpenMenu() {
        engine::SceneManager::LoadScene("MainMenu");
        // The scene's objects start on the frame after the one that built them.
        Step(2);
        // A failed ASSERT leaves only this helper and the test body goes on, but it returns here
        // before the null controller is used.
        ASSERT_NE(controller(), nullptr);
        controller()->menu->Show();
    }
    static ChampionshipMenuController* controller() { return UiManager::GetChampionshipController(); }
    // at() throws on a missing row, so a wrong id fails the test instead of reading past the list.
    static ChampionshipItem& Row(int id) {
        return *controller()->championshipItems.at(static_cast<std::size_t>(id));
    }
    static engine::Button& Enter(int id) { return *Row(id).button; }
    // A player's tap on the row's enter button: it reaches the button, whatever it then does.
    static void Press(int id) {
        const engine::UiResult tap = Enter(id).Click();
        EXPECT_TRUE(tap.ok) << tap.reason;
    }
    // Sets what the backend answers to an entry request. Call it before Deliver, which completes
    // the pending calls.
    void Entry(const std::string& reply) { rig->backend->On(kEntry).Reply(reply); }

    int joins = 0;

private:
    engine::Subscription joined_;
};

TEST_F(ChampionshipSelection, TheMainMenuListsOneRowPerChampionshipReachableByPath) {
    OpenMenu();
    ASSERT_EQ(controller()->championshipItems.size(), 3u);
    engine::GameObject* canvas = engine::GameObject::Find("ChampionshipMenu");
    ASSERT_NE(canvas, nullptr);
    for (int id = 0; id < 3; ++id) {
        // The path has to stay as it is, because buttons are looked up by it.
        const std::string path = "Panel/Rows/Championship" + std::to_string(id) + "/EnterButton";
        engine::Transform* button = canvas->transform().Find(path);
        ASSERT_NE(button, nullptr) << path;
        // Comparing pointers shows that the path leads to the very button the row uses, not merely
        // to one like it.
        EXPECT_EQ(button->gameObject().GetComponent<engine::Button>(), &Enter(id));
        EXPECT_EQ(Row(id).id, id);
    }
    EXPECT_EQ(Row(1).leagueName->text(), "League 2");
    EXPECT_EQ(Row(1).raceEntrySoft->text(), "250");
    EXPECT_EQ(Row(1).raceRewardSoft->text(), "+450");
    EXPECT_EQ(Row(1).raceRankWin->text(), "25");
    EXPECT_EQ(Row(1).raceRankLose->text(), "-12");
    EXPECT_EQ(Row(1).leagueIcon->spriteName(), "championship_1");
    EXPECT_EQ(Row(0).possibleTracks.size(), 2u);
    EXPECT_EQ(Row(0).possibleTracks.at(1)->mapIcon->spriteName(), "map_small_5");
}

TEST_F(ChampionshipSelection, TheMainScreensButtonShowsTheScreenAndRefreshesTheRows) {
    engine::SceneManager::LoadScene("MainMenu");
    Step(2);
    // Changed after the rows were built, so 120/300 can appear only if opening the screen
    // refreshes them.
    Prefs::data->rankPoints = 120;
    engine::Transform* open = UiManager::instance()->mainMenu->transform().Find("Panel/ChampionshipsButton");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->gameObject().GetComponent<engine::Button>()->Click().ok);
    EXPECT_TRUE(controller()->menu->isActive());
    EXPECT_EQ(Row(0).rankPointsLimit->text(), "120/300");
}

// The first four values after the name are the situation, row says which row to look at, and the
// rest is what that row must show.
struct RowCase {
    std::string name;
    int lockedChampionships;
    int maxChampionship;
    float soft;
    int rankPoints;
    int row;
    bool hardLocked;
    bool canEnter;
    std::string limit;
    std::string toUnlock;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class ChampionshipRows : public ChampionshipSelection, public testing::WithParamInterface<RowCase> {};

TEST_P(ChampionshipRows, LockFeeProgressAndColour) {
    const RowCase& c = GetParam();
    // The profile is filled before the menu opens, but lockedChampionships belongs to the
    // controller, which exists only afterwards. That is why the rows are refreshed once more
    // below.
    Prefs::data->maxChampionship = c.maxChampionship;
    Prefs::data->soft = c.soft;
    Prefs::data->rankPoints = c.rankPoints;
    OpenMenu();
    controller()->lockedChampionships = c.lockedChampionships;
    controller()->RefreshChampionships();
    ChampionshipItem& row = Row(c.row);
    EXPECT_EQ(row.isHardLocked, c.hardLocked);
    EXPECT_EQ(row.hardLockedGo->activeSelf(), c.hardLocked);
    EXPECT_EQ(row.CanEnter(), c.canEnter);
    EXPECT_EQ(row.enterGameButton->color(), c.canEnter ? engine::Color::white() : row.enterGameInactiveColor);
    EXPECT_EQ(row.rankPointsLimit->text(), c.limit);
    EXPECT_EQ(row.pointsToUnlock->text(), c.toUnlock);

    // The lock overlay covers a hard-locked row's button; its handler is called as a stray tap would.
    if (c.hardLocked) {
        row.OnButtonEnterGame();
    } else {
        Press(c.row);
    }
    Deliver();
    // The number of requests shows that the handler itself checks CanEnter, and that the grey
    // colour is not the only guard.
    EXPECT_EQ(Calls(kEntry).size(), c.canEnter ? 1u : 0u) << "a greyed row sends nothing";
}

// A row is hard-locked when its index is at least lockedChampionships. Its progress text holds the
// points between 0 and the row's cap, while the points to unlock use the raw value. With 2000
// points the third row shows 1500/1500 and 800 - 2000 = -1200; with -20 the first shows 0/300 and
// 0 + 20 = 20.
INSTANTIATE_TEST_SUITE_P(
    Table, ChampionshipRows,
    testing::Values(
        RowCase{"first row reached and affordable", 2, 0, 100.0f, 50, 0, false, true, "50/300", "-50"},
        RowCase{"one coin short greys the button", 2, 0, 99.0f, 50, 0, false, false, "50/300", "-50"},
        RowCase{"second row once reached", 2, 1, 1000.0f, 450, 1, false, true, "450/800", "-150"},
        RowCase{"second row not reached yet", 2, 0, 1000.0f, 10, 1, false, false, "10/800", "290"},
        RowCase{"third row locked whatever the progress", 2, 5, 9999.0f, 2000, 2, true, false, "1500/1500",
                "-1200"},
        RowCase{"locked from the fourth opens the third", 3, 2, 500.0f, 900, 2, false, true, "900/1500",
                "-100"},
        RowCase{"rank points above the cap show the cap", 2, 0, 100.0f, 450, 0, false, true, "300/300",
                "-450"},
        RowCase{"negative rank points show zero", 2, 0, 100.0f, -20, 0, false, true, "0/300", "20"}),
    testing_support::CaseName{});

TEST_F(ChampionshipSelection, TheFirstFourRidesRaceMapZeroThenASeededDrawFromTheList) {
    // Opens up all three rows, so that the map rule is seen on each of them.
    Prefs::data->maxChampionship = 2;
    OpenMenu();
    for (int ride = 0; ride < 4; ++ride) {
        Prefs::data->currentRide = ride;
        controller()->RefreshChampionships();
        for (int id = 0; id < 3; ++id) EXPECT_EQ(Row(id).currentMap, 0) << "ride " << ride << ", row " << id;
        EXPECT_EQ(Row(0).bigMapIcon->spriteName(), "map_big_0");
    }
    Prefs::data->currentRide = 4;
    // A fixed seed makes the draws repeatable. Twenty of them are plenty to meet both maps of the
    // first row.
    engine::Random::InitState(7);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) {
        controller()->RefreshChampionships();
        first.push_back(Row(0).currentMap);
        seen.insert(Row(0).currentMap);
        EXPECT_EQ(Row(1).currentMap, 1);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 5})) << "every draw comes from the championship's own list";
    // The draws repeat only if each refresh takes the same amount of random numbers in the same
    // order.
    engine::Random::InitState(7);
    for (int i = 0; i < 20; ++i) {
        controller()->RefreshChampionships();
        EXPECT_EQ(Row(0).currentMap, first[static_cast<std::size_t>(i)])
            << "the same seed draws the same maps";
    }
}

TEST_F(ChampionshipSelection, SoftEqualToTheFeeEntersWithTheReplysIdsAndJoinsThreeSecondsLater) {
    // Exactly the fee of the first row: the comparison has to accept equality.
    Prefs::data->soft = 100.0f;
    OpenMenu();
    // The reply names map 3 while the request asks for map 0, which shows whose choice is raced.
    Entry(R"({"canEnter":true,"record":true,"championshipId":0,"mapId":3,"waitForOpponentTime":0})");
    Press(0);
    // All checks up to Deliver describe the moment of the tap. With the button off and the screen
    // hidden, a second tap cannot send a second request.
    EXPECT_FALSE(Enter(0).interactable());
    EXPECT_FALSE(controller()->menu->isActive()) << "the screen hides before the request";
    EXPECT_EQ(GameController::currentChampionshipId, 0);
    EXPECT_EQ(GameController::currentMapId, 0);
    EXPECT_TRUE(LoadingWheel::instance()->isActive());
    Deliver();
    ASSERT_EQ(Calls(kEntry).size(), 1u);
    EXPECT_EQ(Calls(kEntry)[0].payload.value_or(""),
              R"({"championshipId":0,"mapId":0,"abTestId":0,"botsVersion":0,"overrideSlowerRide":0,)"
              R"("mapsBackendVersion":0,"leagueChance":{"lower":0,"higher":0}})");
    // The ride is prepared with the ids of the reply as soon as it arrives, while the join is
    // still to come.
    EXPECT_EQ(flow->entered, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_FALSE(LoadingWheel::instance()->isActive());
    EXPECT_EQ(joins, 0);
    // Just past the three-second delay, so the join has come exactly once.
    StepSeconds(3.1);
    EXPECT_EQ(joins, 1);
}

TEST_F(ChampionshipSelection, ARefusalJoinsNothingAndGivesTheScreenBackUsable) {
    Prefs::data->soft = 100.0f;
    OpenMenu();
    Entry(R"({"canEnter":false,"record":false,"championshipId":0,"mapId":0,"waitForOpponentTime":0})");
    int refusals = 0;
    // The subscription lives as long as heard does. It is declared after refusals, so it ends
    // before the counter it refers to.
    auto heard = FbClientActions::OnTryEnterChampionshipSuccess.Subscribe(
        [&](const EnterChampionshipResult& r) { refusals += r.canEnter ? 0 : 1; });
    Press(0);
    Deliver();
    // Longer than the delay before a join, so a join wrongly scheduled by the refusal would be
    // counted.
    StepSeconds(4);
    EXPECT_EQ(refusals, 1) << "the reply's event is raised as for any reply";
    EXPECT_EQ(joins, 0);
    EXPECT_TRUE(flow->entered.empty());
    EXPECT_FALSE(LoadingWheel::instance()->isActive());
    EXPECT_TRUE(controller()->menu->isActive());
    EXPECT_TRUE(Enter(0).interactable());
}

TEST_F(ChampionshipSelection, AFailedEntryLeavesTheButtonOffUntilTheNextRefresh) {
    Prefs::data->soft = 100.0f;
    OpenMenu();
    // The call fails instead of returning a reply, so there is no canEnter to act on.
    rig->backend->On(kEntry).Fault();
    Press(0);
    Deliver();
    StepSeconds(4);
    EXPECT_EQ(joins, 0);
    EXPECT_FALSE(LoadingWheel::instance()->isActive());
    // Unlike a refusal, a failure leaves the screen hidden and the button off; only the wheel is
    // taken away.
    EXPECT_FALSE(Enter(0).interactable());
    EXPECT_FALSE(controller()->menu->isActive());
    controller()->RefreshChampionships();
    EXPECT_TRUE(Enter(0).interactable());
}

TEST_F(ChampionshipSelection, ACurrencyChangeRefreshesTheRowsOnlyWhileTheScreenShows) {
    Prefs::data->soft = 50.0f;
    OpenMenu();
    EXPECT_FALSE(Row(0).CanEnter());
    EXPECT_NE(Row(0).enterGameButton->color(), engine::Color::white());
    Prefs::data->soft = 100.0f;
    // The event carries an empty value because the rows read the amount from the profile, which
    // was changed just before.
    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{});
    EXPECT_EQ(Row(0).enterGameButton->color(), engine::Color::white());

    controller()->menu->Hide(false);
    // Too little for the fee, so a refresh would turn the row grey. White below means that none
    // took place.
    Prefs::data->soft = 0.0f;
    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{});
    EXPECT_EQ(Row(0).enterGameButton->color(), engine::Color::white()) << "a hidden screen is not redrawn";
}

TEST_F(ChampionshipSelection, ShortTablesAndMissingMapsGreyTheRowAndNeverCrash) {
    // One fee for three rows, no rewards, an empty map list for row 0, and no list at all for row
    // 2. Each row then lacks something different.
    Content::data->championshipData->betValue = {100};
    Content::data->championshipData->softWin.clear();
    Content::data->championshipData->tracksID = {TrackId{{}}, TrackId{{1}}};
    Prefs::data->maxChampionship = 2;
    Prefs::data->soft = 1000.0f;
    OpenMenu();
    // Opens the third row, so that it is greyed by its missing data and not by the lock.
    controller()->lockedChampionships = 3;
    controller()->RefreshChampionships();
    EXPECT_FALSE(Row(0).CanEnter()) << "no map to race";
    EXPECT_FALSE(Row(1).CanEnter()) << "no fee";
    EXPECT_FALSE(Row(2).CanEnter()) << "neither";
    // A missing amount is shown as empty text and not as 0, which would read as a free race.
    EXPECT_EQ(Row(1).raceEntrySoft->text(), "");
    EXPECT_EQ(Row(0).raceRewardSoft->text(), "");
    // The buttons still take the tap, so it is the handler that has to refuse it.
    for (int id = 0; id < 3; ++id) Press(id);
    Deliver();
    EXPECT_TRUE(Calls(kEntry).empty());
}

TEST_F(ChampionshipSelection, NoContentListsNoRow) {
    // Removed before the menu opens, since the rows are made from the content at that point.
    Content::data.reset();
    OpenMenu();
    EXPECT_TRUE(controller()->championshipItems.empty());
    // No expectation follows: the refresh only has to get through an empty list without content.
    controller()->RefreshChampionships();
}

}  // namespace
