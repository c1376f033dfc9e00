/*
 * Checks the server's rules for jump-event attempts, rewarded ads, boosters and landing crates.
 * Each table case writes a few profile fields, makes one call, and compares the exact reply or
 * fault text and then the same fields read back from the store. The separate tests cover what one
 * call can't show: random crate contents, equal draws from equal seeds, and balances carried
 * through several calls. The clock is fixed at noon, because the daily ad limit depends on the
 * time of day.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using testing_support::GameServerTest;
using testing_support::Outcome;

// Times are counted in clock ticks, so a day is its 86,400 seconds times the ticks in one second.
constexpr std::int64_t kDay = 86'400LL * engine::UtcClock::kTicksPerSecond;
// The server's "now" in these tests: noon of the test calendar's first day.
constexpr std::int64_t kMidnight = engine::TestUtcClock::kDefaultStart;
// Noon lies well inside the day: the midnight before it has clearly passed and the next one is
// clearly still to come.
constexpr std::int64_t kNoon = kMidnight + kDay / 2;
// The profile and the replies hold reset times as tick counts in text form. kRules uses these
// strings while it is built at start-up, so both must stay defined above it.
const std::string kTomorrow = std::to_string(kMidnight + kDay);
// A reset time that has already passed at noon, used for the case where the ad count starts again.
const std::string kToday = std::to_string(kMidnight);

// What these rules read and write of the stored profile.
struct State {
    // Everything defaults to zero or empty, so a case names only the fields that matter to it, and
    // an unexpected change in one of the others still fails the comparison.
    int free = 0, bought = 0;
    int adsWatched = 0, adAttempts = 0;
    float hard = 0, soft = 0;
    std::vector<int> boosters{};
    int boosterAds = 0;
    std::string boosterAdReset{};
    std::vector<int> boxes{};
    // Compares every member, and the float balances exactly rather than within a tolerance. The
    // cases use whole numbers, which a float holds without rounding.
    bool operator==(const State&) const = default;
};
// Prints the whole state, so that a failed comparison shows which field differs.
void PrintTo(const State& s, std::ostream* os) {
    auto list = [](const std::vector<int>& v) {
        std::string out = "[";
        // Puts a comma in front of every element but the first.
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
        return out + "]";
    };
    *os << "{attempts free " << s.free << " bought " << s.bought << ", ads " << s.adsWatched << " gave "
        << s.adAttempts << ", hard " << s.hard << " soft " << s.soft << ", boosters " << list(s.boosters)
        << " ads " << s.boosterAds << " reset '" << s.boosterAdReset << "', boxes " << list(s.boxes) << "}";
}

struct RuleCase {
    const char* name;
    State before;
    const char* function;
    std::optional<std::string> payload;
    // The reply text, or for a refusal the fault's text.
    bool faulted;
    // Compared as exact text, so the order of the fields and the way numbers are written are part
    // of what is checked: a balance of 10 must appear as 10 and not as 10.0.
    std::string answer;
    // Equals `before` in the cases that fault: a refused call must not leave a partial change
    // behind.
    State after;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// The data goes between quotes as it is, so quotes inside it must come already escaped. One case
// uses this to send pack prices of zero; the server still charges 100 hard for pack 2 of booster
// 2, so the prices sent have no effect.
std::string Buy(int booster, int pack, const std::string& data = "ENC") {
    return R"({"data":")" + data + R"(","boosterId":)" + std::to_string(booster) + R"(,"packId":)" +
           std::to_string(pack) + "}";
}
// The distance is inserted as bare text, which lets a case write the number exactly as it should
// arrive, such as 25.5 or -5.
std::string Landing(const std::string& distance, int difficulty) {
    return R"({"eventDifficultiesData":"ENC","distance":)" + distance + R"(,"difficultyId":)" +
           std::to_string(difficulty) + "}";
}

class JumpEventBoosterRulesTest : public GameServerTest {
protected:
    void SetUp() override {
        // The base setup goes first, so that the time set on the next line is the one in force
        // when the test body starts.
        GameServerTest::SetUp();
        // The cast to a reference throws if the engine runs on any other clock, so a test can't go
        // on with real time unnoticed.
        dynamic_cast<engine::TestUtcClock&>(engine().utcClock()).SetUtcNowTicks(kNoon);
    }
    void Put(const State& s) {
        // Works on a copy of the stored profile, so bike parts and other fields outside State keep
        // their values; the landing test relies on those.
        PrefsData p = *gameServer->Profile();
        p.jumpEventFreeAttempts = s.free;
        p.jumpEventBoughtAttempts = s.bought;
        p.jumpEventAdsWatched = s.adsWatched;
        p.jumpEventAdAttemptsReceived = s.adAttempts;
        p.hard = s.hard;
        p.soft = s.soft;
        p.boostersCount = s.boosters;
        p.boostersAdsWatched = s.boosterAds;
        p.boostersAdReset = s.boosterAdReset;
        p.jumpEventBoxesReceived = s.boxes;
        std::string error;
        ASSERT_TRUE(gameServer->PutProfile(p, error)) << error;
    }
    State Stored() {
        const PrefsData p = *gameServer->Profile();
        // Filled by position, so the order must follow the members of State. Several neighbours
        // are both int, and the compiler would accept them swapped.
        return State{p.jumpEventFreeAttempts,
                     p.jumpEventBoughtAttempts,
                     p.jumpEventAdsWatched,
                     p.jumpEventAdAttemptsReceived,
                     p.hard,
                     p.soft,
                     p.boostersCount,
                     p.boostersAdsWatched,
                     p.boostersAdReset,
                     p.jumpEventBoxesReceived};
    }
};

// The shipped configuration these rules answer from: booster 0 packs of 1, 5, 10 for 10, 40,
// 70 hard; three booster ads a day, drops weighted 50, 35, 15; two ads give one jump attempt,
// three at most; the easy difficulty's crates beyond 8, 14, 20 and 26 m.
const RuleCase kRules[] = {
    {"enter spends a free attempt first",
     {.free = 2, .bought = 1},
     "OnEnterJumpEvent",
     std::nullopt,
     false,
     "true",
     {.free = 1, .bought = 1}},
    {"enter spends a bought attempt without free ones",
     {.bought = 2},
     "OnEnterJumpEvent",
     std::nullopt,
     false,
     "true",
     {.bought = 1}},
    {"enter with no attempt left faults",
     {},
     "OnEnterJumpEvent",
     std::nullopt,
     true,
     "FAILED_PRECONDITION: no jump-event attempts left",
     {}},

    {"a first jump ad counts towards an attempt",
     {},
     "OnWatchJumpEventAd",
     "ENC",
     false,
     R"({"watched":1,"attempts":0,"received":0})",
     {.adsWatched = 1}},
    {"the second jump ad gives a free attempt",
     {.free = 1, .adsWatched = 1},
     "OnWatchJumpEventAd",
     "ENC",
     false,
     R"({"watched":0,"attempts":2,"received":1})",
     {.free = 2, .adAttempts = 1}},
    {"jump ads stop once they gave the most",
     {.adsWatched = 1, .adAttempts = 3},
     "OnWatchJumpEventAd",
     "ENC",
     true,
     "FAILED_PRECONDITION: every jump-event attempt ads give was given",
     {.adsWatched = 1, .adAttempts = 3}},

    {"a booster ad below the limit drops one booster",
     {.boosters = {1, 0, 0}, .boosterAds = 1, .boosterAdReset = kTomorrow},
     "OnWatchFreeBoosterAd",
     "ENC",
     false,
     R"({"boostersAdsWatched":2,"boostersAdReset":")" + kTomorrow + R"(","boosterId":0,"boosters":[2,0,0]})",
     {.boosters = {2, 0, 0}, .boosterAds = 2, .boosterAdReset = kTomorrow}},
    {"booster ads at the limit fault",
     {.boosterAds = 3, .boosterAdReset = kTomorrow},
     "OnWatchFreeBoosterAd",
     "ENC",
     true,
     "FAILED_PRECONDITION: the daily booster ads are used up",
     {.boosterAds = 3, .boosterAdReset = kTomorrow}},
    {"the booster ad limit restarts after UTC midnight",
     {.boosters = {0, 0, 0}, .boosterAds = 3, .boosterAdReset = kToday},
     "OnWatchFreeBoosterAd",
     "ENC",
     false,
     R"({"boostersAdsWatched":1,"boostersAdReset":")" + kTomorrow + R"(","boosterId":0,"boosters":[1,0,0]})",
     {.boosters = {1, 0, 0}, .boosterAds = 1, .boosterAdReset = kTomorrow}},
    {"a first booster ad sets the reset and fills the counts",
     {},
     "OnWatchFreeBoosterAd",
     "ENC",
     false,
     R"({"boostersAdsWatched":1,"boostersAdReset":")" + kTomorrow + R"(","boosterId":0,"boosters":[1,0,0]})",
     {.boosters = {1, 0, 0}, .boosterAds = 1, .boosterAdReset = kTomorrow}},

    {"buying takes the pack's price off hard and adds its count",
     {.hard = 50, .soft = 300, .boosters = {1, 0, 0}},
     "OnBuyBooster",
     Buy(0, 1),
     false,
     R"({"boosters":[6,0,0],"hard":10,"boosterUsed":false})",
     {.hard = 10, .soft = 300, .boosters = {6, 0, 0}}},
    {"buying prices from the server's own copy",
     {.hard = 100},
     "OnBuyBooster",
     Buy(2, 2, R"({\"packsPrice\":[0,0,0]})"),
     false,
     R"({"boosters":[0,0,10],"hard":0,"boosterUsed":false})",
     {.hard = 0, .boosters = {0, 0, 10}}},
    {"buying short of hard faults",
     {.hard = 39, .boosters = {1, 0, 0}},
     "OnBuyBooster",
     Buy(0, 1),
     true,
     "FAILED_PRECONDITION: not enough hard currency",
     {.hard = 39, .boosters = {1, 0, 0}}},
    {"buying an unknown booster faults",
     {.hard = 100},
     "OnBuyBooster",
     Buy(3, 0),
     true,
     "INVALID_ARGUMENT: an unknown booster",
     {.hard = 100}},
    {"buying an unknown pack faults",
     {.hard = 100},
     "OnBuyBooster",
     Buy(0, 3),
     true,
     "INVALID_ARGUMENT: an unknown booster pack",
     {.hard = 100}},
    {"a buy that does not read faults",
     {.hard = 100},
     "OnBuyBooster",
     "{boosterId",
     true,
     "INVALID_ARGUMENT: not a booster request",
     {.hard = 100}},

    {"using an owned booster takes one off",
     {.hard = 7, .boosters = {2, 1, 0}},
     "OnUseBooster",
     Buy(0, 0),
     false,
     R"({"boosters":[1,1,0],"hard":7,"boosterUsed":true})",
     {.hard = 7, .boosters = {1, 1, 0}}},
    {"using a booster not owned is a reply of false",
     {.boosters = {2, 1, 0}},
     "OnUseBooster",
     Buy(2, 0),
     false,
     R"({"boosters":[2,1,0],"hard":0,"boosterUsed":false})",
     {.boosters = {2, 1, 0}}},
    {"using a booster beyond the list is a reply of false",
     {.boosters = {2}},
     "OnUseBooster",
     Buy(7, 0),
     false,
     R"({"boosters":[2,0,0],"hard":0,"boosterUsed":false})",
     {.boosters = {2, 0, 0}}},
    {"a use without a payload faults",
     {.boosters = {2, 1, 0}},
     "OnUseBooster",
     std::nullopt,
     true,
     "INVALID_ARGUMENT: not a booster request",
     {.boosters = {2, 1, 0}}},

    {"a landing short of every crate faults",
     {},
     "OnPlayerLandedInJumpEvent",
     Landing("8", 0),
     true,
     "FAILED_PRECONDITION: the landing reached no crate",
     {}},
    {"a landing past crates all received faults",
     {.boxes = {1, 1, 1}},
     "OnPlayerLandedInJumpEvent",
     Landing("25.5", 0),
     true,
     "FAILED_PRECONDITION: the landing reached no crate",
     {.boxes = {1, 1, 1}}},
    {"a landing beyond 1000 m faults",
     {},
     "OnPlayerLandedInJumpEvent",
     Landing("1000.5", 0),
     true,
     "INVALID_ARGUMENT: a landing distance outside 0..1000 m",
     {}},
    {"a negative landing faults",
     {},
     "OnPlayerLandedInJumpEvent",
     Landing("-5", 0),
     true,
     "INVALID_ARGUMENT: a landing distance outside 0..1000 m",
     {}},
    {"a landing of an unknown difficulty faults",
     {},
     "OnPlayerLandedInJumpEvent",
     Landing("90", 9),
     true,
     "INVALID_ARGUMENT: an unknown jump-event difficulty",
     {}},
    {"a landing that does not read faults",
     {},
     "OnPlayerLandedInJumpEvent",
     R"({"distance":"far"})",
     true,
     "INVALID_ARGUMENT: not a jump-event landing",
     {}},
};

class JumpEventBoosterRules : public JumpEventBoosterRulesTest,
                              public testing::WithParamInterface<RuleCase> {};

// With the reset at today's midnight and three ads watched, noon is past the reset, so the count
// starts again: this ad makes it 1 and the reset moves to tomorrow. With the reset still ahead,
// the same three ads are the daily limit and the call faults. Jump ads work in pairs: a second ad
// sets the count from 1 back to 0 and adds one free attempt.
TEST_P(JumpEventBoosterRules, AnswerFromTheStoredProfile) {
    const RuleCase& c = GetParam();
    Put(c.before);
    const Outcome outcome = Call(c.function, c.payload);
    EXPECT_EQ(outcome.faulted, c.faulted) << outcome.text;
    EXPECT_EQ(outcome.text, c.answer);
    // Checked after faults and refusals as well. Using booster 7 with the stored list {2} is
    // answered with false, yet the stored list is filled up to {2,0,0}.
    EXPECT_EQ(Stored(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Rules, JumpEventBoosterRules, testing::ValuesIn(kRules),
                         testing_support::CaseName());

TEST_F(JumpEventBoosterRulesTest, ALandingWinsTheFarthestCrateLeftAndGrantsItsContent) {
    // Crate 2 (beyond 20 m) is received already: 24 m earns crate 1 (beyond 14 m) of easy.
    Put({.hard = 5, .soft = 100, .boxes = {0, 0, 1}});
    // Read after Put, so the differences below come from the landing alone.
    const PrefsData before = *gameServer->Profile();
    const Outcome outcome = Call("OnPlayerLandedInJumpEvent", Landing("24", 0));
    ASSERT_FALSE(outcome.faulted) << outcome.text;
    const nlohmann::json reply = Json(outcome);
    // Refers into `reply`, which therefore has to stay alive and unchanged while the reward is
    // being read.
    const nlohmann::json& reward = reply["reward"];
    EXPECT_EQ(reward["box_name"], "silver_crate");
    EXPECT_EQ(reward["cardsInLootbox"].size(), 4u) << "the crate's card count";

    const PrefsData after = *gameServer->Profile();
    // The flag's position is the crate's number. Crate 3 needs more than 26 m and crate 2 is
    // already taken, so 24 m gives crate 1.
    EXPECT_EQ(after.jumpEventBoxesReceived, (std::vector<std::int32_t>{0, 1, 1}));
    // The amounts are not fixed here but taken from the reply, so the check is that the balance
    // rose by exactly what the player was told.
    EXPECT_FLOAT_EQ(after.soft, before.soft + reward["soft"].get<float>());
    EXPECT_FLOAT_EQ(after.hard, before.hard + reward["hard"].get<float>());
    // Adds up the cards of every part on both sides. Which parts receive cards is left open; only
    // the total must rise, by the crate's four cards.
    int cardsBefore = 0, cardsAfter = 0;
    for (const BikeParts& parts : before.bikeParts)
        for (int n : parts.cardsCount) cardsBefore += n;
    for (const BikeParts& parts : after.bikeParts)
        for (int n : parts.cardsCount) cardsAfter += n;
    EXPECT_EQ(cardsAfter - cardsBefore, 4);
    // The reply's profile is the stored one.
    EXPECT_EQ(reply["userData"]["jumpEventBoxesReceived"], nlohmann::json::parse("[0,1,1]"));
    // The reply must carry the balance after the reward was added, not the one the landing started
    // from.
    EXPECT_EQ(reply["userData"]["soft"].get<float>(), after.soft);

    // The same crate is not won twice: the next landing as far earns the nearer crate left,
    // and once every crate it passes is received, it earns none.
    EXPECT_FALSE(Call("OnPlayerLandedInJumpEvent", Landing("24", 0)).faulted);
    // The second landing passes 20, 14 and 8 m again, but only crate 0 is left among those.
    EXPECT_EQ(gameServer->Profile()->jumpEventBoxesReceived, (std::vector<std::int32_t>{1, 1, 1}));
    // The fourth crate is still unclaimed, but it lies beyond 26 m, so a landing at 24 m has
    // nothing left to win.
    EXPECT_EQ(Call("OnPlayerLandedInJumpEvent", Landing("24", 0)).text,
              "FAILED_PRECONDITION: the landing reached no crate");
}

TEST_F(JumpEventBoosterRulesTest, OneSeedGivesOneSetOfDraws) {
    // Captures the fixture and not a particular server, so the second run uses whichever server
    // the members hold by then.
    auto draws = [this] {
        // Puts both runs on the same starting profile. No ads are counted yet, so the three below
        // just fit into the daily limit and none of them faults.
        Put({.boosterAdReset = kTomorrow, .boxes = {}});
        std::vector<std::string> out;
        // The landing draws before the ads do. Both runs must keep this order, as each draw moves
        // the generator on.
        out.push_back(Call("OnPlayerLandedInJumpEvent", Landing("90", 1)).text);
        for (int i = 0; i < 3; ++i) out.push_back(Call("OnWatchFreeBoosterAd", "ENC").text);
        return out;
    };
    // Must run before the members are replaced below, while the fixture's own server still
    // answers.
    const auto first = draws();
    // A second server on a fresh store with the same seed.
    testing_support::TempDir other;
    std::string error;
    // A new backend gets the new server's rules, so that the calls of the second run can't reach
    // the first server.
    rig = std::make_unique<testing_support::LocalBackendRig>(engine(), false);
    // The seed has to be the fixture's own for the two sequences to agree; the folder is a new
    // one, so no stored generator state takes its place.
    gameServer = server::GameServer::Open(other.path(), 42u, error);
    ASSERT_TRUE(gameServer) << error;
    gameServer->Install(*rig->backend);
    // The booster replies contain the reset time, so both runs need the same day for their texts
    // to be equal.
    dynamic_cast<engine::TestUtcClock&>(engine().utcClock()).SetUtcNowTicks(kNoon);
    EXPECT_EQ(draws(), first);
}

TEST_F(JumpEventBoosterRulesTest, BuyUseAndRunOutStayCoherentAcrossCalls) {
    // Pack 0 of booster 1 costs 10 hard, so 25 pays for two: 25, 15, 5. The booster list starts
    // empty and comes back with three counts after the first buy.
    Put({.hard = 25, .soft = 300});
    EXPECT_EQ(Call("OnBuyBooster", Buy(1, 0)).text, R"({"boosters":[0,1,0],"hard":15,"boosterUsed":false})");
    EXPECT_EQ(Call("OnBuyBooster", Buy(1, 0)).text, R"({"boosters":[0,2,0],"hard":5,"boosterUsed":false})");
    // A price of 10 against 5 hard faults, and the next reply still shows 5, so the failed buy
    // took nothing.
    EXPECT_TRUE(Call("OnBuyBooster", Buy(1, 0)).faulted) << "5 hard left";
    EXPECT_EQ(Call("OnUseBooster", Buy(1, 0)).text, R"({"boosters":[0,1,0],"hard":5,"boosterUsed":true})");
    EXPECT_EQ(Call("OnUseBooster", Buy(1, 0)).text, R"({"boosters":[0,0,0],"hard":5,"boosterUsed":true})");
    // With none left the call is still answered, with boosterUsed false and a count that stays at
    // 0 and doesn't go negative.
    EXPECT_EQ(Call("OnUseBooster", Buy(1, 0)).text, R"({"boosters":[0,0,0],"hard":5,"boosterUsed":false})");
    EXPECT_FLOAT_EQ(gameServer->Profile()->soft, 300.0f) << "boosters never touch soft";
}

}  // namespace
