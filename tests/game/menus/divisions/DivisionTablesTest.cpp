/*
 * Checks the division menus against real engine objects: the room table with its rows, separators
 * and crates, the replies handled by the menu controller, the locked entry button and the global
 * ranks list. The base fixture builds a canvas, a row container and minimal content by hand, and
 * each test fills in the rules it needs. Filling a table takes some frames, because a coroutine on
 * the host finishes it, so the tests step the engine before they look. Results are read from the
 * container's child order and the rows' texts, as a player would see them. The global list has its
 * own fixture on top of the first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/auth/FbAuth.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/TextIds.h"
#include "game/menus/divisions/AllDivisionsMenuController.h"
#include "game/menus/divisions/DivisionPlayerUI.h"
#include "game/menus/divisions/DivisionRoomTable.h"
#include "game/menus/divisions/DivisionsButton.h"
#include "game/menus/divisions/DivisionsMenuController.h"
#include "game/menus/divisions/GlobalRanksMenuController.h"
#include "game/menus/divisions/LeaderboardsMenuController.h"
#include "game/services/localization/LocalizationManager.h"
#include "sdk/auth/Auth.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::Prefs;

constexpr const char* kOwnId = "me";

// A row as the scene's template makes one: its texts, images and crate button.
template <class Row>
engine::Prefab RowPrefab() {
    // The prefab holds a builder function, so each instance gets its own texts and images and the
    // row's pointers lead to its own children.
    return engine::Prefab{"Row", [](engine::GameObject& root) {
                              auto* row = root.AddComponent<Row>();
                              row->textRank = &engine::ui::CreateText("Rank", root.transform());
                              row->textName = &engine::ui::CreateText("Name", root.transform());
                              row->textScore = &engine::ui::CreateText("Score", root.transform());
                              row->imageAvatar = &engine::ui::CreateImage("Avatar", root.transform());
                              row->playerBorder = &engine::ui::CreateImage("Border", root.transform());
                              // The crate fields are touched just for DivisionPlayerUI. With a
                              // plain if, this branch would have to compile for the global list's
                              // row type as well.
                              if constexpr (std::is_same_v<Row, DivisionPlayerUI>) {
                                  row->textLootbox = &engine::ui::CreateText("Crate", root.transform());
                                  row->lootboxButton =
                                      &engine::ui::CreateButton("CrateButton", root.transform());
                              }
                          }};
}

DivisionPlayer Player(const std::string& id, float soft, const std::string& name = "P") {
    return DivisionPlayer{name, std::string(), id, soft, 0};
}

// Scores fall from 1000 by one per place, so the room is already in rank order. The own player is
// at index 2, which means a room needs at least three players to contain it.
std::vector<DivisionPlayer> Room(int size) {
    std::vector<DivisionPlayer> room;
    for (int i = 0; i < size; ++i)
        room.push_back(Player(i == 2 ? kOwnId : "bot-" + std::to_string(i), 1000.0f - i));
    return room;
}

class DivisionTablesTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        FbRemoteConfig::divisionsGeoConfig.divisions_enabled = true;
        FbRemoteConfig::divisionsGeoConfig.divisions_start_league = 2;
        Prefs::data = ShippedProfile();
        Prefs::data->maxChampionship = 1;
        QEL::Firebase::Core::FbAuth::firebaseAuth = &sdk::auth::Auth::DefaultInstance();
        sdk::auth::Auth::DefaultInstance().SetCurrentUser(sdk::auth::User{kOwnId, true, "anonymous"});
        // Content starts with empty tables; a test that needs divisions or crates adds them before
        // it fills the table.
        Content::data = std::make_shared<ContentData>();
        Content::data->divisionsData = std::make_shared<DivisionsData>();
        Content::data->lootboxes = std::make_shared<LootboxesData>();
        canvas = &engine::ui::CreateCanvas("Canvas");
        container = &engine::ui::CreateRect("Rows", canvas->transform());
        // The container's first child is the hidden row template.
        engine::ui::CreateRect("Template", *container).gameObject().SetActive(false);
        // Both separators are children of the same container as the rows, so their place among the
        // siblings is what RowsBefore measures.
        up = &engine::ui::CreateRect("SeparatorUp", *container).transform();
        down = &engine::ui::CreateRect("SeparatorDown", *container).transform();
        table.leaderboardUserPrefab = RowPrefab<DivisionPlayerUI>();
        table.contentPanel = container;
        table.separatorRankUp = up;
        table.separatorRankDown = down;
        // The host is needed even where the table is tested alone: FillAndWait runs the table's
        // coroutine on it.
        host = engine::GameObject::Create("Host").AddComponent<DivisionsMenuController>();
    }
    // Content::data is static and would otherwise carry this test's divisions and crates into the
    // next one.
    void TearDown() override {
        Content::data.reset();
        BackendTest::TearDown();
    }
    // Leaves exactly one division, index 0, without rewards. A test that wants crates sets
    // rewards_positions after this call, since calling it again replaces the list.
    void Rules(int max, int rankUp, int rankDown) {
        auto& d = *Content::data->divisionsData;
        d.max_players_in_room = max;
        d.divisions = {DivisionConfig{rankUp, rankDown, {}}};
    }
    // Fill's result goes straight into WaitForAvatars, and both get the same division. The three
    // frames give the coroutine time to finish before anything is checked.
    void FillAndWait(const std::vector<DivisionPlayer>& players, int division = 0) {
        auto own = table.Fill(players, division, false);
        host->StartCoroutine(table.WaitForAvatars(own, division));
        Step(3);
    }
    // How many rows stand before the separator (hidden: -1).
    int RowsBefore(engine::Transform* separator) {
        if (!separator->gameObject().activeSelf()) return -1;
        int rows = 0;
        for (engine::Transform* child : container->children()) {
            if (child == separator) return rows;
            // The hidden template has no DivisionPlayerUI, so it is passed over and does not shift
            // the count.
            if (child->GetComponent<DivisionPlayerUI>()) ++rows;
        }
        // The separator is visible but not in the container. -2 differs from a row count and from
        // the -1 for hidden, so such a case cannot pass by accident.
        return -2;
    }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* container = nullptr;
    engine::Transform* up = nullptr;
    engine::Transform* down = nullptr;
    DivisionRoomTable table;
    DivisionsMenuController* host = nullptr;
};

struct SeparatorCase {
    const char* name;
    int room;
    int max;
    int rankUp;
    int rankDown;
    int upAfter;    // rows before the up separator; -1 hidden
    int downAfter;  // rows before the down separator; -1 hidden
};
void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface.
class SeparatorTest : public DivisionTablesTest, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(SeparatorTest, TheZonesStandAfterTheFirstRisingRowsAndBeforeTheLastFallingPlacesOfAFullRoom) {
    const SeparatorCase& c = GetParam();
    Rules(c.max, c.rankUp, c.rankDown);
    FillAndWait(Room(c.room));
    EXPECT_EQ(RowsBefore(up), c.upAfter);
    EXPECT_EQ(RowsBefore(down), c.downAfter);
    // A refill puts them by the same rule.
    FillAndWait(Room(c.room));
    EXPECT_EQ(RowsBefore(up), c.upAfter);
    EXPECT_EQ(RowsBefore(down), c.downAfter);
}

// In the full room of 30 the lower separator stands after 30 - 5 = 25 rows, and with 20 places and
// 3 falling after 17. A room of 20 out of 30 is not full and shows no falling zone. A separator is
// also hidden when its zone has no places, or when 20 rising places in a room of 20 leave no row
// behind it.
INSTANTIATE_TEST_SUITE_P(Rooms, SeparatorTest,
                         ::testing::Values(SeparatorCase{"a full room of 30", 30, 30, 5, 5, 5, 25},
                                           SeparatorCase{"a room of 20 of 30", 20, 30, 5, 5, 5, -1},
                                           SeparatorCase{"no rising places", 20, 20, 0, 3, -1, 17},
                                           SeparatorCase{"rising places fill the room", 20, 20, 20, 0, -1,
                                                         -1}),
                         testing_support::CaseName());

TEST_F(DivisionTablesTest, ADivisionTheContentDoesNotHaveShowsNoSeparatorsNorCrates) {
    Rules(30, 5, 5);
    // Rules made just division 0, so index 4 lies past the end of the list. The room is full,
    // which means the missing division alone keeps the separators hidden.
    FillAndWait(Room(30), 4);
    EXPECT_EQ(RowsBefore(up), -1);
    EXPECT_EQ(RowsBefore(down), -1);
    EXPECT_FALSE(table.leaderboardPlayers[0]->lootboxData);
}

TEST_F(DivisionTablesTest, TheRowsRankTheRoomAndTheOwnRowHasItsBorderAndNamesShowAsWritten) {
    Rules(30, 5, 5);
    // The own player is second here with the best score, so its first place below comes from
    // Sorted. The NaN score has to sort last and read as 0.
    std::vector<DivisionPlayer> room = {Player("b", 5.0f, "<color=red>x</color>"), Player(kOwnId, 9.0f, "Me"),
                                        Player("c", std::nanf(""), "N")};
    FillAndWait(DivisionRoomTable::Sorted(room));
    ASSERT_GE(table.leaderboardPlayers.size(), 3u);
    const auto& rows = table.leaderboardPlayers;
    EXPECT_EQ(rows[0]->textName->text(), "Me");
    EXPECT_TRUE(rows[0]->playerBorder->enabled());
    EXPECT_EQ(rows[1]->textName->text(), engine::ui::EscapeRichText("<color=red>x</color>"));
    // Guards the line above: if escaping changed nothing, that comparison would still hold and the
    // name would be drawn as markup.
    EXPECT_NE(rows[1]->textName->text(), "<color=red>x</color>");
    EXPECT_FALSE(rows[1]->playerBorder->enabled());
    EXPECT_EQ(rows[2]->textRank->text(), "3");
    EXPECT_EQ(rows[2]->textScore->text(), "0 <sprite=2>");
}

TEST_F(DivisionTablesTest, APlacePayingAGoldCrateOfTier2ShowsItsTagAndOpensThatCrate) {
    Rules(20, 3, 3);
    // Place 1 pays a tier 2 gold crate in division 0 and a tier 0 silver crate in division 1, so
    // the crate shown tells which division's rewards were used.
    Content::data->divisionsData->divisions[0].rewards_positions = {
        DivisionConfigRewards{1, 1, {Reward{"gold_crate", 1, 1, 2, std::nullopt}}}};
    Content::data->divisionsData->divisions.push_back(
        DivisionConfig{3, 3, {DivisionConfigRewards{1, 1, {Reward{"silver_crate", 1, 1, 0, std::nullopt}}}}});
    // Two crates share the name Gold and differ in tier. A lookup by name alone would meet Id 1
    // first; the tier has to lead it to Id 2.
    LootboxData gold1;
    gold1.Id = 1, gold1.box_name = "Gold", gold1.box_tier = 1;
    LootboxData gold2;
    gold2.Id = 2, gold2.box_name = "Gold", gold2.box_tier = 2;
    LootboxData silver;
    silver.Id = 0, silver.box_name = "Silver", silver.box_tier = 0;
    Content::data->lootboxes->lootboxes = {silver, gold1, gold2};
    FillAndWait(Room(3), 0);
    // This reference is used again after the refill, so the test relies on the table keeping its
    // row objects and filling them anew.
    DivisionPlayerUI& first = *table.leaderboardPlayers[0];
    EXPECT_EQ(first.textLootbox->text(), "<sprite name=gold_crate>");
    ASSERT_TRUE(first.lootboxData);
    EXPECT_EQ(first.lootboxData->Id, 2);
    EXPECT_TRUE(first.lootboxButton->interactable());
    // Last week's table pays by last week's division.
    FillAndWait(Room(3), 1);
    ASSERT_TRUE(first.lootboxData);
    EXPECT_EQ(first.lootboxData->box_name, "Silver");
}

// The reward type is written into a sprite tag, where a ">" inside it would close the tag early
// and start another. Names with such characters, and the empty one, are therefore not plain. A
// crate type without a known name gives an empty string.
TEST_F(DivisionTablesTest, ARewardTypeThatIsNoPlainNameShowsNoSpriteTag) {
    EXPECT_TRUE(IsPlainRewardType("gold_crate"));
    EXPECT_FALSE(IsPlainRewardType("gold_crate><sprite=9"));
    EXPECT_FALSE(IsPlainRewardType(""));
    EXPECT_EQ(DivisionCrateName("platinum_crate"), "Platinum");
    EXPECT_EQ(DivisionCrateName("wood_crate"), "");
}

TEST_F(DivisionTablesTest, TheCardBonusReadsNoneForZeroAndPercentOtherwise) {
    // Zero is compared with the localised text and not a literal, so the check holds in whichever
    // language is loaded.
    EXPECT_EQ(DivisionBonusText(0), QEL::Localization::LocalizationManager::GetText(TextId("none")));
    EXPECT_EQ(DivisionBonusText(15), "15%");
}

TEST_F(DivisionTablesTest, AReplyWhileTheWeekIsResetShowsTheNoticeAndNoTable) {
    auto& reset = engine::ui::CreateRect("Reset", canvas->transform());
    auto& scroll = engine::ui::CreateRect("Scroll", canvas->transform());
    host->divisionsReseting = &reset.gameObject();
    host->playersScrollView = &scroll.gameObject();
    DivisionReturnData data;
    data.isReseting = true;
    // The reply handler is called directly, without a download. With isReseting set it must stop
    // before the table and leave the countdown unstarted.
    host->OnGetDivisionDataSuccess(data);
    EXPECT_TRUE(reset.gameObject().activeSelf());
    EXPECT_FALSE(scroll.gameObject().activeSelf());
    EXPECT_EQ(host->countdownStarts(), 0);
}

TEST_F(DivisionTablesTest, AReplyWithoutARoomIsAnEmptyTable) {
    Rules(20, 3, 3);
    // The table moves into the host with its prefab, container and separators; the fixture's own
    // `table` must not be used after this.
    host->table = std::move(table);
    DivisionReturnData data;
    host->OnGetDivisionDataSuccess(data);
    Step(3);
    // Zero rows is a valid result and not a failure: the countdown still starts, unlike in the
    // resetting case.
    EXPECT_EQ(host->table.filled(), 0u);
    EXPECT_EQ(host->countdownStarts(), 1);
}

TEST_F(DivisionTablesTest, ALockedEntryShowsThePadlockAndATapReplaysTheTooltip) {
    // The start league is 2, so a maxChampionship of 0 keeps the entry locked and 1 opens it
    // further down.
    Prefs::data->maxChampionship = 0;
    int opened = 0;
    auto subscription = LeaderboardsMenuController::ShowDivisionsMenu().Subscribe([&] { ++opened; });
    DivisionsButton* entry = nullptr;
    {
        // The fields are in place before the entry's creation hooks run, as a scene sets them.
        engine::Engine::ConstructionScope scope(engine());
        auto& root = engine::ui::CreateRect("Entry", canvas->transform());
        entry = root.gameObject().AddComponent<DivisionsButton>();
        entry->group = &root.gameObject();
        entry->button = &engine::ui::CreateButton("Button", root);
        entry->imageLocked = &engine::ui::CreateImage("Padlock", root);
        entry->unlocked = &engine::ui::CreateRect("Unlocked", root).gameObject();
        entry->tooltip = &engine::ui::CreateRect("Tooltip", root).gameObject();
    }
    // Nothing in the test hides the tooltip, so it was hidden while the entry was created. The tap
    // below has to bring it back.
    EXPECT_FALSE(entry->tooltip->activeSelf());
    Step();
    EXPECT_TRUE(entry->imageLocked->gameObject().activeSelf());
    EXPECT_FALSE(entry->unlocked->activeSelf());
    entry->OnButtonClick();
    EXPECT_TRUE(entry->tooltip->activeSelf());
    // A tap on the locked entry must end at the tooltip and not raise the event that opens the
    // menu.
    EXPECT_EQ(opened, 0);
    Prefs::data->maxChampionship = 1;
    // Refreshes the entry after the profile change, so that the next tap goes by the new value.
    entry->RefreshButton();
    entry->OnButtonClick();
    EXPECT_EQ(opened, 1);
}

// ---- the global list

class GlobalListTest : public DivisionTablesTest {
protected:
    void SetUp() override {
        DivisionTablesTest::SetUp();
        ranks = engine::GameObject::Create("Ranks").AddComponent<GlobalRanksMenuController>();
        ranks->leaderboardUserPrefab = RowPrefab<GlobalRankPlayerUI>();
        list = &engine::ui::CreateRect("List", canvas->transform());
        // The hidden row template first, then the divider; the rows follow.
        engine::ui::CreateRect("Template", *list).gameObject().SetActive(false);
        divider = &engine::ui::CreateRect("Divider", *list).transform();
        ranks->contentPanel = list;
        ranks->divider = divider;
    }
    static LeaderboardUsers List(std::vector<DivisionPlayer> users) {
        return LeaderboardUsers{std::move(users)};
    }
    // Lists what is visible, in sibling order: "name rank" for a row and "--" for the divider.
    // Inactive children are skipped, so the template and rows left over from a longer list do not
    // appear.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (engine::Transform* child : list->children()) {
            if (!child->gameObject().activeSelf()) continue;
            if (child == divider) {
                shown.push_back("--");
            } else if (auto* row = child->GetComponent<GlobalRankPlayerUI>()) {
                shown.push_back(row->textName->text() + " " + row->textRank->text());
            }
        }
        return shown;
    }
    GlobalRanksMenuController* ranks = nullptr;
    engine::RectTransform* list = nullptr;
    engine::Transform* divider = nullptr;
};

TEST_F(GlobalListTest, TheGapSkipsItsPlacesAndTheDividerStandsAfterTheTop) {
    // A user with the id "empty" is a gap and not a player; its score carries the number of
    // skipped places. After three rows and 996 skipped places the next rank is 3 + 996 + 1 = 1000.
    DivisionPlayer gap = Player("empty", 996.0f);
    ranks->SpawnLeaderboardUsers(List({Player("a", 9, "A"), Player("b", 8, "B"), Player("c", 7, "C"), gap,
                                       Player(kOwnId, 2, "P"), Player("q", 1, "Q")}));
    Step(3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A 1", "B 2", "C 3", "--", "P 1000", "Q 1001"}));
    // The gap takes no row of its own, so index 3 is the own player and not the gap.
    EXPECT_TRUE(ranks->leaderboardPlayers[3]->playerBorder->enabled());

    // Refilled, then shorter and without a gap.
    ranks->SpawnLeaderboardUsers(List({Player("x", 3, "X"), Player("y", 2, "")}));
    Step(3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"X 1", "no name 2"}));
}

// The score is a float and the count an int. NaN and negatives give 0, 995.2 is rounded up to 996,
// and 1e30 stops at the largest int, since converting a float beyond the int range is undefined in
// C++.
TEST_F(GlobalListTest, TheSkippedCountSaturates) {
    EXPECT_EQ(GlobalRanksMenuController::SkippedPlaces(std::nanf("")), 0);
    EXPECT_EQ(GlobalRanksMenuController::SkippedPlaces(-5.0f), 0);
    EXPECT_EQ(GlobalRanksMenuController::SkippedPlaces(995.2f), 996);
    EXPECT_EQ(GlobalRanksMenuController::SkippedPlaces(1e30f), 2147483647);
}

TEST_F(GlobalListTest, TwoOpeningsWithoutADuelOrSignInAskOnce) {
    // The trigger is static and may have been left spent by an earlier test.
    GlobalRanksMenuController::canRefreshTrigger = true;
    rig->backend->On("OnGetGlobalRanks").Reply(R"({"users":[{"name":"A","id":"a","soft":5}]})");
    ranks->SetActive(true);
    Deliver();
    Step(3);
    // The second opening finds the trigger used up: it sends nothing and keeps the rows from the
    // first reply.
    ranks->SetActive(true);
    Deliver();
    EXPECT_EQ(Calls("OnGetGlobalRanks").size(), 1u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A 1"}));
    // Arms the trigger again, so the third opening makes the second request.
    GlobalRanksMenuController::ResetRefreshTrigger();
    ranks->SetActive(true);
    Deliver();
    EXPECT_EQ(Calls("OnGetGlobalRanks").size(), 2u);
}

}  // namespace
