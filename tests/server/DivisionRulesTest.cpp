/*
 * Plays the weekly divisions against a calendar that the tests set by hand: a player joins a room
 * of bots, earns soft, and is ranked when the week ends. Room state lives in the database under
 * "divisions", while the player's division and the waiting result live in the profile, so most
 * tests read both. No timer closes a week; the first division call after its end does. The clock
 * is therefore moved first and the data asked for afterwards. The last group checks the global
 * ranking list, which is built from riders made from a stored seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/format/DateTime.h"
#include "engine/json/Json.h"
#include "game/core/data/BackendRecords.h"
#include "sdk/auth/Auth.h"
#include "server/Database.h"
#include "server/DivisionWeek.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using server::divisions::DivisionState;
using server::divisions::RoomBot;
using testing_support::GameServerTest;
using testing_support::Outcome;

constexpr const char* kPlayerId = "player-1";
// The finish payload of a won duel: the player's 61.234 is under the bot's 62.5. Scores travel as
// strings.
constexpr const char* kWin =
    R"({"players":[{"id":"u","name":"Me","score":"61.234"},{"id":"bot","name":"B","score":"62.5"}]})";

// The result of FromParts is dereferenced unchecked, so the arguments must form a real date.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0) {
    return engine::DateTime::FromParts(year, month, day, hour, minute, 0, 0, engine::DateTimeKind::Utc)
        ->ticks();
}
// 2027-01-04 is a Monday.
const std::int64_t kMonday = Utc(2027, 1, 4);
constexpr std::int64_t kDay = engine::TimeSpan::TicksPerDay;

class DivisionRulesTest : public GameServerTest {
protected:
    // The frame delta is 0 because calls to the server run frames, and those must not move the
    // calendar away from the time a test has set. The start is two hours into Monday, so a room's
    // weekStart of kMonday shows that the time was cut back to the start of the week and not just
    // copied.
    void SetUp() override {
        GameServerTest::SetUp();
        clock().SetFrameDelta(0.0);
        sdk::auth::Auth::DefaultInstance().SetCurrentUser(sdk::auth::User{kPlayerId, true, "anonymous"});
        SetNow(kMonday + 2 * engine::TimeSpan::TicksPerHour);
    }
    void SetNow(std::int64_t ticks) {
        dynamic_cast<engine::TestUtcClock&>(engine().utcClock()).SetUtcNowTicks(ticks);
    }
    // Divisions open from championship 2 (counted from 1): the player has reached it.
    void Unlock(int division = 0) {
        // Championships are stored counted from 0, so the 1 written here is championship 2, the
        // first that opens divisions. The profile is read, changed and put back whole, which keeps
        // its other fields.
        PrefsData profile = *gameServer->Profile();
        profile.maxChampionship = 1;
        profile.division = division;
        std::string error;
        ASSERT_TRUE(gameServer->PutProfile(profile, error)) << error;
    }
    // Reads the stored record directly, past the rules. With nothing stored yet it gives a default
    // state, whose roomId of -1 means no room.
    DivisionState State() {
        auto text = gameServer->database().Get("divisions");
        if (!text) return {};
        return engine::JsonMapper::Deserialize<DivisionState>(*text).take();
    }
    // Writes past the rules as well, so a test can begin with a room whose totals are known, which
    // a join would not give.
    void PutState(const DivisionState& state) {
        std::string error;
        ASSERT_TRUE(gameServer->database().Put("divisions", engine::JsonUtility::ToJson(state), error))
            << error;
    }
    // More than a read: this call closes a week that has ended, moves the player and stores the
    // result. Tests that need the state as it was before must take it first.
    DivisionReturnData Data() {
        const Outcome o = Call("OnGetDivisionData", std::nullopt);
        EXPECT_FALSE(o.faulted) << o.text;
        return engine::JsonMapper::Deserialize<DivisionReturnData>(o.text).take();
    }
    // A room of the player (with `playerSoft`) and 19 bots of totals 1900, 1800, ... 100 in
    // `division`, played the week of kMonday.
    void PutRoom(int division, float playerSoft) {
        // The bots' totals are for the full week and sit 100 apart, from 1900 for n = 1 down to
        // 100 for n = 19. A player's soft ending in 50 thus falls between two bots without a tie.
        // The next room id is kept ahead of the room's own.
        DivisionState state;
        state.roomId = 7;
        state.nextRoomId = 8;
        state.weekStart = kMonday;
        state.roomDivision = division;
        state.playerId = kPlayerId;
        state.playerName = "Ann";
        state.playerSoft = playerSoft;
        for (int n = 1; n <= 19; ++n)
            state.bots.push_back(
                RoomBot{"bot-7-" + std::to_string(n), "Bot", static_cast<float>(2000 - 100 * n)});
        PutState(state);
    }
};

TEST_F(DivisionRulesTest, ALockedPlayerIsRefusedAndGetsNoRoom) {
    const Outcome join = Call("OnJoinDivision", std::string("Ann"));
    EXPECT_TRUE(join.faulted);
    EXPECT_NE(join.text.find("divisions are locked"), std::string::npos) << join.text;
    // The refusal must leave no half-made room: both the stored state and the reply still say -1.
    EXPECT_EQ(State().roomId, -1);
    EXPECT_EQ(Data().divisionRoomId, -1);
}

TEST_F(DivisionRulesTest, AJoinMakesAFullRoomOfTheCallerAndBotsAndARejoinChangesNothing) {
    Unlock(1);
    // The spaces around the name and the control character are dropped, leaving "Ann" in the state
    // and in the room list.
    const Outcome join = Call("OnJoinDivision", std::string("  Ann\x01  "));
    ASSERT_FALSE(join.faulted) << join.text;
    EXPECT_EQ(join.text, "ok");

    const DivisionState state = State();
    EXPECT_EQ(state.roomId, 1);
    EXPECT_EQ(state.weekStart, kMonday);
    EXPECT_EQ(state.roomDivision, 1);
    EXPECT_EQ(state.playerName, "Ann");
    ASSERT_EQ(state.bots.size(), 19u);
    for (const RoomBot& bot : state.bots) {
        // Bot ids carry the number of their room, here room 1.
        EXPECT_EQ(bot.id.rfind("bot-1-", 0), 0u) << bot.id;
        EXPECT_GE(bot.total, 500.0f);  // the band of division 1
        EXPECT_LE(bot.total, 3000.0f);
    }

    DivisionReturnData data = Data();
    EXPECT_TRUE(data.error.empty());
    EXPECT_EQ(data.division, 1);
    EXPECT_EQ(data.divisionRoomId, 1);
    // -1 means that no finished week is waiting; a real position starts at 0.
    EXPECT_EQ(data.position, -1);
    ASSERT_TRUE(data.divisionRoom);
    const auto& players = data.divisionRoom->playersInRoom;
    // 19 bots and the caller.
    ASSERT_EQ(players.size(), 20u);
    const auto own =
        std::find_if(players.begin(), players.end(), [](const auto& p) { return p.id == kPlayerId; });
    ASSERT_NE(own, players.end());
    EXPECT_EQ(own->name, "Ann");
    for (const auto& p : players) {
        if (p.id != kPlayerId) {
            EXPECT_TRUE(p.facebookId.empty());
        }
    }

    ASSERT_FALSE(Call("OnJoinDivision", std::string("Other")).faulted);
    const DivisionState again = State();
    EXPECT_EQ(again.roomId, 1);
    EXPECT_EQ(again.playerName, "Ann");
    // Comparing the lists as JSON covers ids, names and totals at once; bots made anew would
    // differ from the stored ones.
    EXPECT_EQ(engine::JsonUtility::ToJson(again.bots), engine::JsonUtility::ToJson(state.bots));
}

TEST_F(DivisionRulesTest, MidWeekTheBotsShowTheirTotalTimesThePartOfTheWeekGoneAndTheDuelsSoftCounts) {
    Unlock();
    ASSERT_FALSE(Call("OnJoinDivision", std::string("Ann")).faulted);
    // A won duel of championship 0 pays 50 soft this week (its reply takes half a second).
    clock().SetFrameDelta(1.0 / 60.0);
    ASSERT_EQ(Json(Call("TryEnterChampionshipV2", Request(0, 0)))["canEnter"], true);
    ASSERT_FALSE(Call("OnFinishMatchV2", std::string(kWin)).faulted);
    // The win is added to the room's weekly count as well as being paid out.
    EXPECT_EQ(State().playerSoft, 50.0f);
    // Frozen again, so that the frames run by the next calls leave the time at exactly noon.
    clock().SetFrameDelta(0.0);

    // Thursday noon: half the week is gone.
    SetNow(kMonday + 3 * kDay + 12 * engine::TimeSpan::TicksPerHour);
    const DivisionState state = State();
    const DivisionReturnData data = Data();
    ASSERT_TRUE(data.divisionRoom);
    const auto& players = data.divisionRoom->playersInRoom;
    for (std::size_t i = 0; i < players.size(); ++i) {
        // Ranks count from 0 and follow the list, which runs from the highest soft to the lowest.
        EXPECT_EQ(players[i].rank, static_cast<int>(i));
        if (i > 0) {
            EXPECT_GE(players[i - 1].soft, players[i].soft);
        }
        // The player's figure is what was really earned, so it is not scaled by the part of the
        // week gone.
        if (players[i].id == kPlayerId) {
            EXPECT_EQ(players[i].soft, 50.0f);
            continue;
        }
        const auto bot = std::find_if(state.bots.begin(), state.bots.end(),
                                      [&](const RoomBot& b) { return b.id == players[i].id; });
        ASSERT_NE(bot, state.bots.end());
        // Rounded down to whole soft: a total of 1901 shows as 950, not 950.5.
        EXPECT_EQ(players[i].soft, std::floor(bot->total * 0.5f)) << bot->id;
    }
}

struct EndCase {
    const char* name;
    int division;
    // The player's soft: 2000 - 100 * place gives that place among the bots (1900 ... 100).
    float playerSoft;
    // Counted from 0, so 0 is first and 19 is last of the 20.
    int position;
    // 1 moves up a division, 0 stays, -1 moves down. It tells what happened, so it is 0 for a
    // player at the top or bottom who had nowhere to go.
    int promotion;
    int newDivision;
    // Chosen by the division the week was played in, not by the one the player moves to.
    std::vector<std::string> rewardTypes;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class WeekEndTest : public DivisionRulesTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WeekEndTest, TheFirstCallAfterMondayRanksTheRoomMovesThePlayerAndPaysByTheOldDivision) {
    const EndCase& c = GetParam();
    Unlock(c.division);
    // The room's division matches the profile's, as it would after a join.
    PutRoom(c.division, c.playerSoft);
    // One minute into the next Monday. Nothing has run since the week ended, so the Data call
    // below is the one that closes it.
    SetNow(kMonday + 7 * kDay + 60 * engine::TimeSpan::TicksPerSecond);

    const DivisionReturnData data = Data();
    EXPECT_EQ(data.divisionRoomId, -1);
    EXPECT_FALSE(data.divisionRoom);
    EXPECT_EQ(data.position, c.position);
    EXPECT_EQ(data.promotion, c.promotion);
    EXPECT_EQ(data.division, c.newDivision);
    ASSERT_TRUE(data.rewards);
    std::vector<std::string> types;
    for (const Reward& r : *data.rewards) types.push_back(r.reward_type);
    EXPECT_EQ(types, c.rewardTypes);
    ASSERT_TRUE(data.divisionPlayers);
    ASSERT_EQ(data.divisionPlayers->size(), 20u);
    // The position doubles as an index into the list of the finished room.
    EXPECT_EQ((*data.divisionPlayers)[static_cast<std::size_t>(c.position)].id, kPlayerId);
    // The week is over, so the best bot shows its full 1900; the player leads just with more than
    // that, as with 5000.
    EXPECT_EQ((*data.divisionPlayers)[0].soft, std::max(1900.0f, c.playerSoft));  // whole totals

    const PrefsData profile = *gameServer->Profile();
    EXPECT_EQ(profile.division, c.newDivision);
    // The room is given up but the result waits in the profile until it is claimed. The closed
    // week is remembered by its start, which later keeps it from being opened again.
    EXPECT_EQ(profile.divisionRoom, -1);
    EXPECT_TRUE(profile.IsDivisionFinished());
    EXPECT_EQ(State().lastClosedWeek, kMonday);
}

// The cases sit on both sides of each edge. Places 0 to 2 go up and 17 to 19 go down, except at
// the top and the bottom. 1750 is beaten by 1900 and 1800 and takes place 2; 350 has the 16 bots
// from 1900 to 400 above it and stays at 16; 250 falls to 17. First place adds a crate whose kind
// depends on the division.
INSTANTIATE_TEST_SUITE_P(
    Edges, WeekEndTest,
    ::testing::Values(EndCase{"first of the lowest goes up", 0, 5000.0f, 0, 1, 1, {"hard", "silver_crate"}},
                      EndCase{"third goes up", 0, 1750.0f, 2, 1, 1, {"hard", "soft"}},
                      EndCase{"fourth stays", 0, 1650.0f, 3, 0, 0, {"soft"}},
                      EndCase{"last of the lowest stays", 0, 0.0f, 19, 0, 0, {"soft"}},
                      EndCase{"the fourth last stays", 1, 350.0f, 16, 0, 1, {"soft"}},
                      EndCase{"the third last goes down", 1, 250.0f, 17, -1, 0, {"soft"}},
                      EndCase{
                          "the top division's first stays", 3, 5000.0f, 0, 0, 3, {"hard", "platinum_crate"}},
                      EndCase{"the top division's last goes down", 3, 0.0f, 19, -1, 2, {"soft"}}),
    testing_support::CaseName());

TEST_F(DivisionRulesTest, TheRewardPaysOnceWithItsCrateOpenedAndReturnsTheProfile) {
    Unlock(1);
    PutRoom(1, 5000.0f);
    SetNow(kMonday + 7 * kDay);
    // Taken before the week is closed, so the sums below also show that closing pays nothing by
    // itself; the claim does.
    const float hardBefore = gameServer->Profile()->hard;
    ASSERT_EQ(Data().position, 0);

    const Outcome claim = Call("OnReceiveDivisionReward", std::nullopt);
    ASSERT_FALSE(claim.faulted) << claim.text;
    const auto reply = engine::JsonMapper::Deserialize<RewardsReturnData>(claim.text).take();
    ASSERT_EQ(reply.rewards.size(), 2u);
    EXPECT_EQ(reply.rewards[0].reward_type, "hard");
    EXPECT_FALSE(reply.rewards[0].lootboxReward);
    EXPECT_EQ(reply.rewards[1].reward_type, "gold_crate");
    ASSERT_TRUE(reply.rewards[1].lootboxReward);
    EXPECT_FALSE(reply.rewards[1].lootboxReward->cardsInLootbox.empty());
    ASSERT_TRUE(reply.userData);
    // The opened crate can hold hard of its own, so its amount is read from the reply and added to
    // the fixed 40.
    const float crateHard = reply.rewards[1].lootboxReward->hard;
    EXPECT_EQ(reply.userData->hard, hardBefore + 40.0f + crateHard);
    EXPECT_FALSE(reply.userData->IsDivisionFinished());
    EXPECT_EQ(gameServer->Profile()->hard, hardBefore + 40.0f + crateHard);

    // The first claim used up the waiting result. A repeat must fault and leave the balance alone,
    // or a resent request would pay twice.
    const Outcome again = Call("OnReceiveDivisionReward", std::nullopt);
    EXPECT_TRUE(again.faulted);
    EXPECT_EQ(gameServer->Profile()->hard, hardBefore + 40.0f + crateHard);
}

TEST_F(DivisionRulesTest, AResultLeftUnclaimedAtTheNextEndIsPaidNotLost) {
    Unlock(1);
    PutRoom(1, 1750.0f);  // third: 20 hard and 1000 soft, up to division 2
    SetNow(kMonday + 7 * kDay);
    ASSERT_EQ(Data().position, 2);
    // Taken after the first close, with the player already in division 2 and the reward still
    // unpaid.
    const PrefsData before = *gameServer->Profile();

    // Joining is allowed while a result waits; the new room belongs to the second week.
    ASSERT_FALSE(Call("OnJoinDivision", std::string("Ann")).faulted);
    EXPECT_EQ(State().weekStart, kMonday + 7 * kDay);
    // Closing the second week needs the place where the first result is kept. The old reward is
    // therefore paid into the profile before the new result replaces it, and the 20 hard and 1000
    // soft show up without a claim.
    SetNow(kMonday + 14 * kDay);
    const DivisionReturnData second = Data();
    EXPECT_EQ(second.position, 19);  // no duel in the second week: last
    const PrefsData after = *gameServer->Profile();
    EXPECT_EQ(after.hard, before.hard + 20.0f);
    EXPECT_EQ(after.soft, before.soft + 1000.0f);
    EXPECT_EQ(after.division, 1);  // down from 2 again
}

TEST_F(DivisionRulesTest, AClockGoingBackReopensNoClosedWeek) {
    Unlock();
    PutRoom(0, 5000.0f);
    SetNow(kMonday + 7 * kDay);
    ASSERT_EQ(Data().position, 0);

    // Four days back, into the week that has just been closed.
    SetNow(kMonday + 3 * kDay);
    ASSERT_FALSE(Call("OnJoinDivision", std::string("Ann")).faulted);
    const DivisionState state = State();
    // The join must not reopen that week, where a second result could be earned, so the room is
    // for the week after it.
    EXPECT_EQ(state.weekStart, kMonday + 7 * kDay);
    const DivisionReturnData data = Data();
    EXPECT_EQ(data.position, 0);  // the result waits still
    ASSERT_TRUE(data.divisionRoom);
    // That week starts four days after the clock's present time, so the part gone would be -4/7.
    // It has to count as 0, or the bots would show negative soft.
    for (const auto& p : data.divisionRoom->playersInRoom) EXPECT_EQ(p.soft, 0.0f) << p.id;
}

TEST_F(DivisionRulesTest, EveryWholeProfileCarriesTheSixDivisionFields) {
    // Even a player who has never joined gets all the keys, with -1 standing for no room and no
    // result.
    const auto login = Json(Call("OnPlayerLoginV3", std::nullopt));
    for (const char* key : {"division", "divisionRoom", "divisionPosition", "divisionPromotion",
                            "divisionReward", "divisionPlayers"})
        EXPECT_TRUE(login.contains(key)) << key;
    EXPECT_EQ(login["divisionRoom"], -1);
    EXPECT_EQ(login["divisionPosition"], -1);
}

struct RanksCase {
    const char* name;
    // The player's rank points; none: those of the rider at that place from the top.
    int rankPoints;
    // Counted from 1; a value above 0 takes the points of that rider and overrides rankPoints,
    // while 0 means that rankPoints is used.
    int placeOfRider;
};
void PrintTo(const RanksCase& c, std::ostream* os) { *os << c.name; }

class GlobalRanksTest : public DivisionRulesTest, public ::testing::WithParamInterface<RanksCase> {};

TEST_P(GlobalRanksTest, TheListShowsTheTopTenAndThePlacesAroundThePlayerWithTheGapBetween) {
    const RanksCase& c = GetParam();
    Unlock();
    ASSERT_FALSE(Call("OnGetGlobalRanks", std::nullopt).faulted);  // makes the riders
    // The first call stored the seed, and the same seed gives the same riders, so the test can
    // rebuild the list the server ranks without asking for it.
    std::vector<DivisionPlayer> riders = server::divisions::MakeRiders(State().ridersSeed, 2500);
    server::divisions::RankPlayers(riders);
    PrefsData profile = *gameServer->Profile();
    profile.rankPoints = c.placeOfRider > 0
                             ? static_cast<int>(riders[static_cast<std::size_t>(c.placeOfRider - 1)].soft)
                             : c.rankPoints;
    std::string error;
    ASSERT_TRUE(gameServer->PutProfile(profile, error)) << error;
    // The player's real place: one more than the number of riders ahead. A rider with equal points
    // is ahead when its id sorts before the player's, so a player given the points of the rider at
    // 500 may land just behind that rider.
    const auto place = 1 + std::count_if(riders.begin(), riders.end(), [&](const DivisionPlayer& r) {
                           return r.soft > static_cast<float>(profile.rankPoints) ||
                                  (r.soft == static_cast<float>(profile.rankPoints) && r.id < kPlayerId);
                       });

    const Outcome o = Call("OnGetGlobalRanks", std::nullopt);
    ASSERT_FALSE(o.faulted) << o.text;
    const auto users = engine::JsonMapper::Deserialize<LeaderboardUsers>(o.text).take().users;
    // The places as the list counts them, the gap adding what it skips.
    long counted = 0;
    long own = -1;
    std::size_t ownIndex = 0;
    bool gap = false;
    for (std::size_t i = 0; i < users.size(); ++i) {
        // The row with the id "empty" stands for the places left out, and its soft holds how many.
        // For a player at place 500 it follows the top ten and says 487, so the next row is place
        // 498.
        if (users[i].id == "empty") {
            gap = true;
            counted += static_cast<long>(users[i].soft);
            continue;
        }
        ++counted;
        // The comma keeps both assignments under the if.
        if (users[i].id == kPlayerId) own = counted, ownIndex = i;
    }
    EXPECT_EQ(own, place);
    // The list shows the two places before the player. At 13 those are 11 and 12 and join up with
    // the top ten; at 14 they are 12 and 13, so place 11 is skipped.
    EXPECT_EQ(gap, place > 13);
    const std::size_t below = users.size() - 1 - ownIndex;
    if (gap) {
        // Two rows follow the player unless the list ends sooner: with 1001 places in all, place
        // 1000 has one below and place 1001 has none.
        EXPECT_EQ(below, std::min<std::size_t>(2, static_cast<std::size_t>(1001 - place)));
        // Top ten, the gap, two above, the player and those below: 16 rows at place 500.
        EXPECT_EQ(users.size(), 10u + 1u + 2u + 1u + below);
    } else {
        // Without a gap the list runs to two places past the player but has at least ten rows: 14
        // at place 12, 10 at place 1.
        EXPECT_EQ(users.size(), std::max<std::size_t>(10, static_cast<std::size_t>(place) + 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, GlobalRanksTest,
                         ::testing::Values(RanksCase{"top ten", 100000, 0}, RanksCase{"near the top", 0, 12},
                                           RanksCase{"the 500th", 0, 500}, RanksCase{"last", -1, 0}),
                         testing_support::CaseName());

}  // namespace
