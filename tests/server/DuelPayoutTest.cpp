/*
 * Plays whole duels against the game server and checks what their results pay. A parameterised
 * case stores a profile, may enter a championship, reports a win or a loss, and then compares both
 * the reply and the profile left in the store. The order matters: the open entry decides which
 * championship pays, and the first accepted result uses it up. The remaining tests cover wins that
 * are refused without using up the entry, an entry that outlives a reopened server, and a second
 * entry that replaces the first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "tests/server/ServerTestSupport.h"

namespace {

using testing_support::GameServerTest;
using testing_support::Outcome;

// The own time of 61.234 beats the bot's 62.5, since the lower score wins. Scores are text here;
// the refusals below include one sent as a number.
const char* kWin =
    R"({"players":[{"id":"u","name":"Me","score":"61.234"},{"id":"bot","name":"B","score":"62.5"}]})";

struct Held {
    int id;
    int slot;
};

// What the stored profile holds of a duel's pay.
struct State {
    float soft;
    int rankPoints;
    int maxChampionship;
    // Order counts, because ExpectStored compares the lists element by element. A new crate is
    // expected at the end even when it fills a lower slot: {0,0}, {1,2} becomes {0,0}, {1,2},
    // {0,1}.
    std::vector<Held> crates;
};

// One duel with its expected outcome. The state in `before` is the one before the entry fee. In
// "WonUnlockingTheNext" 500 soft loses the fee of 100 and gains 150, giving 550, while 440 rank
// points gain 30 and pass the 450 that unlock championship 2.
struct PayoutCase {
    const char* name;
    State before;
    // Empty is not the same as 0: championship 0 is a real entry that happens to be free, and
    // winning it pays.
    std::optional<int> entered;  // the championship entered before the result, if any
    bool won;
    // The reply: currentRankPoints, rankPointsAdded, currentSoft, softAdded, lootBoxId,
    // lootboxIndex, userMaxChampionshop.
    std::vector<int> reply;
    // Losses are clamped at zero: 5 rank points less the table's 20 end at 0, and the reply then
    // reports -5 as added, not -20.
    State after;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Failures then show the case's name instead of raw bytes.
void PrintTo(const PayoutCase& c, std::ostream* os) { *os << c.name; }

class DuelPayoutTest : public GameServerTest {
protected:
    // Edits a copy of the stored profile, so whatever State doesn't list keeps its value. It
    // returns void because ASSERT_TRUE can only be used in such a function.
    void Put(const State& state) {
        PrefsData profile = *gameServer->Profile();
        profile.soft = state.soft;
        profile.rankPoints = state.rankPoints;
        profile.maxChampionship = state.maxChampionship;
        // Replaces the list with an empty one, present even if the profile had none, so that the
        // case starts with exactly its own crates.
        profile.lootboxes.emplace();
        for (const Held& h : state.crates) profile.lootboxes->push_back(Lootbox{false, h.id, 0, h.slot});
        std::string error;
        ASSERT_TRUE(gameServer->PutProfile(profile, error)) << error;
    }
    void ExpectStored(const State& state) {
        const PrefsData profile = *gameServer->Profile();
        EXPECT_FLOAT_EQ(profile.soft, state.soft);
        EXPECT_EQ(profile.rankPoints, state.rankPoints);
        EXPECT_EQ(profile.maxChampionship, state.maxChampionship);
        std::vector<std::pair<int, int>> crates, expected;
        // An absent list counts as an empty one, so a case without crates passes for either form.
        for (const Lootbox& box : profile.lootboxes.value_or(std::vector<Lootbox>{}))
            crates.emplace_back(box.lootBoxId, box.lootboxIndex);
        for (const Held& h : state.crates) expected.emplace_back(h.id, h.slot);
        EXPECT_EQ(crates, expected);
    }
    void Enter(int championshipId) {
        ASSERT_EQ(Json(Call("TryEnterChampionshipV2", Request(championshipId, 0)))["canEnter"], true);
    }
    Outcome Result(bool won) {
        // A win must bring both players' times, while a loss is reported without any data.
        return won ? Call("OnFinishMatchV2", kWin) : Call("OnLostMatchV2", std::nullopt);
    }
    static std::vector<int> Reply(const Outcome& o) {
        const auto r = Json(o);
        // The order must match the one given at PayoutCase::reply, as the values are compared by
        // position only.
        return {r["currentRankPoints"],  r["rankPointsAdded"],      r["currentSoft"],
                r["softAdded"],          r["lootbox"]["lootBoxId"], r["lootbox"]["lootboxIndex"],
                r["userMaxChampionshop"]};
    }
};

class DuelPayout : public DuelPayoutTest, public testing::WithParamInterface<PayoutCase> {};

// Entering comes after Put, so the fee is taken from the case's own balance. With every slot full
// the duel still pays soft and rank points, and the crate id is -1; -99 stands for a result that
// offers no crate at all.
TEST_P(DuelPayout, PaysTheEnteredChampionshipOnceFromTheContentTables) {
    const PayoutCase& c = GetParam();
    Put(c.before);
    if (c.entered) Enter(*c.entered);
    const Outcome reply = Result(c.won);
    ASSERT_FALSE(reply.faulted) << reply.text;
    EXPECT_EQ(Reply(reply), c.reply);
    ExpectStored(c.after);

    // The duel is paid: a second result of it pays nothing and changes nothing.
    const Outcome again = Result(c.won);
    // Repeating a paid result is answered normally, with zero amounts, and is not a fault. Cases
    // without an entry get that same answer the first time too.
    ASSERT_FALSE(again.faulted);
    EXPECT_EQ(Json(again)["rankPointsAdded"], 0);
    EXPECT_EQ(Json(again)["softAdded"], 0);
    EXPECT_EQ(Json(again)["lootbox"]["lootBoxId"], -99);
    ExpectStored(c.after);
}

// The shipped content: fees 0/100/300/800, softWin 50/150/400/1000, rankPointsWin
// 25/30/35/40, rankPointsLose 0/10/15/20, rankPointsUnlock 0/150/450/1000, four slots,
// crates 0/1/2 of tiers 0/1/2.
INSTANTIATE_TEST_SUITE_P(
    Results, DuelPayout,
    testing::Values(
        PayoutCase{"WonTheFreeChampionship",
                   {500, 0, 0, {}},
                   0,
                   true,
                   {25, 25, 550, 50, 0, 0, 0},
                   {550, 25, 0, {{0, 0}}}},
        PayoutCase{"WonUnlockingTheNext",
                   {500, 440, 1, {}},
                   1,
                   true,
                   {470, 30, 550, 150, 1, 0, 2},
                   {550, 470, 2, {{1, 0}}}},
        PayoutCase{"WonUnlockingTwoAtOnce",
                   {900, 1000, 0, {}},
                   3,
                   true,
                   {1040, 40, 1100, 1000, 2, 0, 3},
                   {1100, 1040, 3, {{2, 0}}}},
        PayoutCase{"WonIntoTheFirstFreeSlot",
                   {500, 0, 0, {{0, 0}, {1, 2}}},
                   0,
                   true,
                   {25, 25, 550, 50, 0, 1, 0},
                   {550, 25, 0, {{0, 0}, {1, 2}, {0, 1}}}},
        PayoutCase{"WonWithEverySlotFull",
                   {500, 0, 0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
                   0,
                   true,
                   {25, 25, 550, 50, -1, 0, 0},
                   {550, 25, 0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}}},
        PayoutCase{"LostTakesTheTablesRankPoints",
                   {500, 100, 2, {}},
                   2,
                   false,
                   {85, -15, 200, 0, -99, 0, 2},
                   {200, 85, 2, {}}},
        PayoutCase{
            "LostNeverBelowZero", {1000, 5, 3, {}}, 3, false, {0, -5, 200, 0, -99, 0, 3}, {200, 0, 3, {}}},
        PayoutCase{"LostInTheFreeChampionship",
                   {500, 10, 0, {}},
                   0,
                   false,
                   {10, 0, 500, 0, -99, 0, 0},
                   {500, 10, 0, {}}},
        // A single ride reports a win without an entry: nothing is paid.
        PayoutCase{"SingleRideWithoutAnEntry",
                   {500, 10, 0, {}},
                   std::nullopt,
                   true,
                   {10, 0, 500, 0, -99, 0, 0},
                   {500, 10, 0, {}}},
        PayoutCase{"LossWithoutAnEntry",
                   {500, 10, 0, {}},
                   std::nullopt,
                   false,
                   {10, 0, 500, 0, -99, 0, 0},
                   {500, 10, 0, {}}}),
    [](const testing::TestParamInfo<PayoutCase>& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    // Empty means the call is sent with no data at all, which differs from sending malformed text.
    std::optional<std::string> payload;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedWin : public DuelPayoutTest, public testing::WithParamInterface<Refusal> {};

// Entering championship 1 brings 500 soft down to 400. The refused win must leave that as it is,
// and the valid win that follows pays 150, giving 550.
TEST_P(RefusedWin, FaultsChangesNothingAndKeepsTheEntryOpen) {
    Put({500, 100, 1, {}});
    Enter(1);
    // Taken after the entry, so the fee is already off. Comparing the serialised text also covers
    // profile fields that State leaves out.
    const std::string before = engine::JsonUtility::ToJson(*gameServer->Profile());
    EXPECT_TRUE(Call("OnFinishMatchV2", GetParam().payload).faulted);
    EXPECT_EQ(engine::JsonUtility::ToJson(*gameServer->Profile()), before);
    EXPECT_EQ(Reply(Call("OnFinishMatchV2", kWin)), (std::vector<int>{130, 30, 550, 150, 1, 0, 1}))
        << "the duel is still there to pay";
}

// Wraps ready-made player objects in the payload's outer object; an empty list gives an empty
// array, not a missing one.
std::optional<std::string> Players(const std::string& list) { return R"({"players":[)" + list + "]}"; }

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedWin,
    testing::Values(
        Refusal{"NoData", std::nullopt}, Refusal{"NotJson", "{players"},
        Refusal{"AList", R"([{"score":"1"}])"}, Refusal{"NoPlayers", Players("")},
        Refusal{"ScoreAsNumber", Players(R"({"id":"u","score":61.2})")},
        Refusal{"OwnSlower", Players(R"({"id":"u","score":"63"},{"id":"bot","score":"62.5"})")},
        Refusal{"EqualTimes", Players(R"({"id":"u","score":"62.5"},{"id":"bot","score":"62.5"})")},
        Refusal{"OwnUnfinished", Players(R"({"id":"u","score":"999999"},{"id":"bot","score":"62.5"})")},
        Refusal{"OwnNotANumber", Players(R"({"id":"u","score":"nan"})")},
        Refusal{"OwnInfinite", Players(R"({"id":"u","score":"inf"})")}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(DuelPayoutTest, AnOpenEntryIsKeptAcrossEnginesOnOneDataFolder) {
    Enter(1);
    Reopen();
    // 150 is the win pay of championship 1, so the reopened server must have read the entry from
    // the data folder.
    EXPECT_EQ(Json(Call("OnFinishMatchV2", kWin))["softAdded"], 150);
}

TEST_F(DuelPayoutTest, ANewEntryReplacesADuelLeftUnfinished) {
    Enter(1);
    Enter(0);
    // Championship 0 pays 50 and championship 1 pays 150, so the amount tells which of the two
    // entries was used.
    EXPECT_EQ(Json(Call("OnFinishMatchV2", kWin))["softAdded"], 50)
        << "paid as the championship entered last";
}

}  // namespace
