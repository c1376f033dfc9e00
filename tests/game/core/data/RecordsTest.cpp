/*
 * Checks what the backend records do beyond holding fields: how cards and crate rewards are copied
 * and merged, how a division room is ranked, and how a FacebookData name is decoded. The JSON
 * tests compare whole strings from JsonUtility::ToJson, so key order, key spelling and number
 * format are all fixed here. Renaming or reordering a record's fields changes these texts. Odd
 * spellings in them are the keys really in use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/core/data/BackendRecords.h"

namespace {

using engine::JsonUtility;

CardToAdd Card(PartType type, int id, int count) {
    return CardToAdd{static_cast<std::int32_t>(type), id, count};
}

TEST(CardToAddTest, CopyCountsOneCard) {
    CardToAdd source = Card(PartType::brakes, 3, 7);
    // CopyOf keeps the type and id but starts the count at 1 whatever the source held, here 7.
    // AddCard then counts up on the copy alone.
    CardToAdd copy = CardToAdd::CopyOf(source);
    EXPECT_EQ(copy.partType, 4);
    EXPECT_EQ(copy.cardId, 3);
    EXPECT_EQ(copy.cardsCount, 1);
    copy.AddCard();
    EXPECT_EQ(copy.cardsCount, 2);
    EXPECT_EQ(source.cardsCount, 7);
    // The ordinary C++ copy keeps every field (containers copy records this way).
    std::vector<CardToAdd> cards{source};
    // Growing the capacity carries the element to new storage through the ordinary constructors.
    // If those reset the count as CopyOf does, it would be 1 here.
    cards.reserve(100);
    EXPECT_EQ(cards[0].cardsCount, 7);
}

// Cards are merged by part type and id together, counting entries without adding up their
// cardsCount. In the third case the fork entries hold 1, 1 and 9 and give 3, not 11; an entry that
// holds 0 still counts as 1.
TEST(LootboxRewardTest, MergingCopyCountsEntriesPerCard) {
    struct Case {
        std::vector<CardToAdd> source;
        std::vector<CardToAdd> merged;
    };
    const Case cases[] = {
        {{Card(PartType::frame, 2, 5), Card(PartType::frame, 2, 1), Card(PartType::wheels, 0, 3)},
         {Card(PartType::frame, 2, 2), Card(PartType::wheels, 0, 1)}},
        {{}, {}},
        // Same id under another part type is another card; order of first appearance.
        {{Card(PartType::fork, 1, 1), Card(PartType::frame, 1, 1), Card(PartType::fork, 1, 1),
          Card(PartType::fork, 1, 9)},
         {Card(PartType::fork, 1, 3), Card(PartType::frame, 1, 1)}},
        {{Card(PartType::crankset, 0, 0)}, {Card(PartType::crankset, 0, 1)}},
    };
    for (const Case& c : cases) {
        LootboxReward source{"gold_crate", 150.5f, 2.0f, c.source};
        LootboxReward merged = LootboxReward::MergedCopyOf(source);
        EXPECT_EQ(merged.box_name, "gold_crate");
        EXPECT_EQ(merged.soft, 150.5f);
        EXPECT_EQ(merged.hard, 2.0f);
        ASSERT_EQ(merged.cardsInLootbox.size(), c.merged.size());
        for (std::size_t i = 0; i < c.merged.size(); ++i) {
            EXPECT_EQ(merged.cardsInLootbox[i].partType, c.merged[i].partType) << i;
            EXPECT_EQ(merged.cardsInLootbox[i].cardId, c.merged[i].cardId) << i;
            EXPECT_EQ(merged.cardsInLootbox[i].cardsCount, c.merged[i].cardsCount) << i;
        }
        EXPECT_EQ(source.cardsInLootbox.size(), c.source.size());  // the source is left alone
    }
}

DivisionPlayer Player(const char* name, float soft) { return DivisionPlayer{name, "", name, soft, 0}; }

std::vector<std::string> Names(const std::vector<DivisionPlayer>& players) {
    std::vector<std::string> out;
    for (const auto& p : players) out.push_back(p.name);
    return out;
}

TEST(DivisionRoomTest, SortsMostSoftFirstInPlace) {
    DivisionRoom room{{Player("a", 10), Player("b", 30), Player("c", 20)}};
    auto& sorted = room.GetSortedResult();
    // The result is the room's own list and not a copy, so calling GetSortedResult reorders
    // playersInRoom for whoever reads it next.
    EXPECT_EQ(&sorted, &room.playersInRoom);
    EXPECT_EQ(Names(sorted), (std::vector<std::string>{"b", "c", "a"}));

    // Ties keep the backend's order.
    DivisionRoom ties{
        {Player("t1", 5), Player("top", 9), Player("t2", 5), Player("low", -1), Player("t3", 5)}};
    EXPECT_EQ(Names(ties.GetSortedResult()), (std::vector<std::string>{"top", "t1", "t2", "t3", "low"}));

    DivisionRoom empty;
    EXPECT_TRUE(empty.GetSortedResult().empty());
}

TEST(DivisionRoomTest, ManyEqualPlayersSortSafely) {
    // Large runs of ties are where a comparator that never answers "equal" breaks a sort.
    DivisionRoom room;
    // Soft runs 0, 1, 2 over and over. Value 2 belongs to players 2, 5 and so on, and value 0 to
    // players 0, 3 and so on up to 498, so a stable descending sort starts with 2, 5 and ends with
    // 498.
    for (int i = 0; i < 500; ++i)
        room.playersInRoom.push_back(Player(std::to_string(i).c_str(), float(i % 3)));
    const auto& sorted = room.GetSortedResult();
    ASSERT_EQ(sorted.size(), 500u);
    EXPECT_TRUE(
        std::is_sorted(sorted.begin(), sorted.end(),
                       [](const DivisionPlayer& a, const DivisionPlayer& b) { return a.soft > b.soft; }));
    // Stable: within one soft value the original order stays.
    EXPECT_EQ(sorted.front().name, "2");
    EXPECT_EQ(sorted[1].name, "5");
    EXPECT_EQ(sorted.back().name, "498");
}

// For a tie the answer is 1 whichever player comes first, so 1 doesn't prove that b ranks above a.
// Testing for -1 gives false both ways round on a tie, which is what the standard sorts require of
// a comparator.
TEST(DivisionRoomTest, ComparerNeverAnswersEqual) {
    EXPECT_EQ(DivisionRoom::ResultsComparer(Player("a", 2), Player("b", 1)), -1);
    EXPECT_EQ(DivisionRoom::ResultsComparer(Player("a", 1), Player("b", 2)), 1);
    EXPECT_EQ(DivisionRoom::ResultsComparer(Player("a", 1), Player("b", 1)), 1);
}

TEST(RequestRecordsTest, WrittenCompactInDeclarationOrder) {
    TutorialLootbox tutorialCrate;
    tutorialCrate.lootboxIndex = 1;
    tutorialCrate.lootboxData.Id = 7;
    tutorialCrate.lootboxData.box_name = "tutorial_crate";
    tutorialCrate.lootboxData.box_tier = 1;
    tutorialCrate.lootboxData.box_opening_time = 12.5f;
    tutorialCrate.lootboxData.card_count_overall = 3;
    tutorialCrate.lootboxData.cards_guaranteed = {1, 2};
    tutorialCrate.lootboxData.cards_in_loobox = {LootboxCard{"frame", 0, 1}};

    struct Case {
        std::string written;
        const char* expected;
    };
    // The rows pick out awkward values: 12.6f has to come out as 12.6 though the float is nearer
    // 12.60000038, quotes are escaped but a slash isn't, an enum is written as its number, and
    // unset fields still appear with their defaults.
    const Case cases[] = {
        {JsonUtility::ToJson(ContentVersion{3, 12, true}),
         R"({"mapsVersion":3,"version":12,"isLocalValid":true})"},
        {JsonUtility::ToJson(ChampionshipEnterData{2, 5, 1, 4, 0, 7, BotLeagueChance{30, 20}}),
         R"({"championshipId":2,"mapId":5,"abTestId":1,"botsVersion":4,"overrideSlowerRide":0,)"
         R"("mapsBackendVersion":7,"leagueChance":{"lower":30,"higher":20}})"},
        {JsonUtility::ToJson(TutorialLootboxTime{12.6f, 0}), R"({"time":12.6,"lootboxIndex":0})"},
        {JsonUtility::ToJson(tutorialCrate),
         R"({"lootboxData":{"Id":7,"box_name":"tutorial_crate","box_tier":1,"box_opening_time":12.5,)"
         R"("soft_min":0,"soft_max":0,"hard_min":0,"hard_max":0,"card_count_overall":3,"cards_chance":[],)"
         R"("cards_guaranteed":[1,2],"cards_in_loobox":[{"card_type":"frame","card_index":0,"card_amount":1}]},)"
         R"("lootboxIndex":1})"},
        {JsonUtility::ToJson(JumpEventData{"q83+/a==", 41.25f, 2}),
         R"({"eventDifficultiesData":"q83+/a==","distance":41.25,"difficultyId":2})"},
        {JsonUtility::ToJson(BikePart{PartType::handlebar, 3}), R"({"partType":5,"partId":3})"},
        {JsonUtility::ToJson(OpenLootboxData{2, "enc\"text\""}),
         R"({"lootboxIndex":2,"data":"enc\"text\""})"},
        {JsonUtility::ToJson(AdStreakRewardData{4, "x"}), R"({"rewardId":4,"adStreakData":"x"})"},
        {JsonUtility::ToJson(BoosterData{"cfg", 1, -1}), R"({"data":"cfg","boosterId":1,"packId":-1})"},
        {JsonUtility::ToJson(FacebookData{"1234567", "Ana+B%26B"}), R"({"id":"1234567","name":"Ana+B%26B"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(RecordsJsonTest, RecordsRoundTripWithTheBackendsSpellings) {
    // The openDate is above 2^53, where a double can't hold every integer, so it has to stay a
    // 64-bit integer both ways to come back exact.
    MatchReward reward{Lootbox{true, 4, 638712345678901234, 2}, 120, -20, 600, 50, 3};
    std::string text = JsonUtility::ToJson(reward);
    EXPECT_EQ(
        text,
        R"({"lootbox":{"isActive":true,"lootBoxId":4,"openDate":638712345678901234,"lootboxIndex":2},)"
        R"("currentRankPoints":120,"rankPointsAdded":-20,"currentSoft":600,"softAdded":50,"userMaxChampionshop":3})");
    auto back = JsonUtility::FromJson<MatchReward>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->lootbox.openDate, 638712345678901234);
    EXPECT_EQ(back->userMaxChampionshop, 3);
    EXPECT_EQ(JsonUtility::ToJson(*back), text);

    // Only the optionals lose their key: the empty strings error and response are still written,
    // and so are the zeros.
    DivisionReturnData division;
    division.isReseting = true;
    division.position = -1;
    // Absent lists and room are left out, not written as empty.
    EXPECT_EQ(
        JsonUtility::ToJson(division),
        R"({"isReseting":true,"error":"","response":"","division":0,"position":-1,"promotion":0,"divisionRoomId":0})");

    Reward plain{"soft", 0, 100, 0, std::nullopt};
    EXPECT_EQ(JsonUtility::ToJson(plain),
              R"({"reward_type":"soft","reward_index":0,"reward_amount":100,"lootbox_league":0})");
}

// A name that can't be decoded is returned as stored, so there is still a text to show. A plus
// becomes a space, and %C3%A9 becomes the two bytes of one letter.
TEST(FacebookDataTest, TheDecodedNameUndoesTheEscapesThatCanBeUndone) {
    // The literal is split because a \x escape takes in all hex digits that follow it, so the e
    // after \xA9 would become part of it.
    EXPECT_EQ((FacebookData{"1", "Ren%C3%A9e+B%26B"}).nameDecoded(),
              "Ren\xC3\xA9"
              "e B&B");
    EXPECT_EQ((FacebookData{"1", "100%zz%"}).nameDecoded(), "100%zz%") << "malformed escapes stay as written";
    EXPECT_EQ((FacebookData{"1", "%FF"}).nameDecoded(), "%FF") << "bytes that are not UTF-8 stay escaped";
    auto read = JsonUtility::FromJson<FacebookData>(R"({"id":"42","name":"Sam+Rider","extra":1})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, "42");
    EXPECT_EQ(read->nameDecoded(), "Sam Rider");
}

}  // namespace
