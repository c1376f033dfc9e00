/*
 * Runs a table of garage, crate, reward and purchase calls against the game server and checks both
 * the reply and the profile left behind. Each case edits the profile, names a server function with
 * its payload, and gives the expected reply texts and a one-line summary of the result. The shared
 * test body stores the edited profile, sets the clock to noon, makes the call and then summarises
 * what is stored. Times in the summary count from that same noon, so a setup and its result can be
 * read side by side. A refused call must leave the summary as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/format/DateTime.h"
#include "engine/format/NumberFormat.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using testing_support::GameServerTest;
using testing_support::Outcome;

constexpr std::int64_t kSecond = engine::TimeSpan::TicksPerSecond;
constexpr std::int64_t kDay = engine::TimeSpan::TicksPerDay;
// Every case runs at noon UTC of one day.
const std::int64_t kNoon = engine::TestUtcClock::kDefaultStart + 12 * engine::TimeSpan::TicksPerHour;

// The shipped login profile holds 500 soft and 20 hard, no crates, every part type with
// its stock part 0 built; wheels (type 1) are the garage's part here. The shipped tables:
// wheels 1 common (cards 1/4/8/16/32/64, soft 0/100/250/...), 3 epic of four levels;
// crate 0 "silver_crate" opens in 30 minutes, crate 1 in 60; 0.2 hard a minute; four
// slots; a crate pays its card count (silver 4, gold 8; the tutorial crate 4); daily
// rewards 100 soft, 150 soft, 5 hard, a silver crate, ...; streak rewards 50 soft, 75
// soft, ...; the tutorial crate opens in 10 s; the rating pays 5 hard; "soft_1000" costs
// 20 hard, "jumps_1" 30.
struct RuleCase {
    const char* name;
    // Runs after the test has set lastDailyDate to one day before noon, so a case can override
    // that date as well as any other field.
    std::function<void(PrefsData&)> before;
    const char* function;
    // nullopt makes the call without a payload, as the rating cases do.
    std::optional<std::string> payload;
    // The reply holds each of these texts; for a refusal, the fault text begins with the first.
    std::vector<std::string> reply;
    // What the stored profile holds after the call (a crate's own pay taken off again);
    // empty: as before.
    std::string after;
    // A refused case needs at least one entry in reply, because the test reads reply.at(0). Its
    // after text is not looked at; the summary is compared with the one taken before the call.
    bool refused = false;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Appends a crate to the profile, creating the list if the profile has none. opensIn is in seconds
// from noon and counts just for an active crate: 60 is still opening when the call is made, -1 has
// already finished. An inactive crate gets an opening time of 0 whatever opensIn says. The slot is
// not checked against the crates already there, so a case must pick distinct slots itself.
void Crate(PrefsData& p, int id, int slot, bool active = false, std::int64_t opensIn = 0) {
    if (!p.lootboxes) p.lootboxes.emplace();
    p.lootboxes->push_back(Lootbox{active, id, active ? kNoon + opensIn * kSecond : 0, slot});
}
// The index is the part type, the same 1 that the payloads send as partType. at() throws if the
// profile has no such type, which fails the case instead of reading past the end.
BikeParts& Wheels(PrefsData& p) { return p.bikeParts.at(1); }
// Overwrites the level and the card count of one wheel, so the summary's card total moves by the
// difference from what the profile held. Ids run from 0 to 3 in the expected lists; at() throws
// beyond the end.
void WheelsPart(PrefsData& p, int id, int level, int cards) {
    Wheels(p).partLevels.at(static_cast<std::size_t>(id)) = level;
    Wheels(p).cardsCount.at(static_cast<std::size_t>(id)) = cards;
}

class MetaRulesTest : public GameServerTest, public testing::WithParamInterface<RuleCase> {
protected:
    // The cast is to a reference, so it throws std::bad_cast if the engine runs on another kind of
    // clock.
    engine::TestUtcClock& Calendar() { return dynamic_cast<engine::TestUtcClock&>(engine().utcClock()); }

    // What the rules change, in one line. Crate opening times are seconds from noon.
    static std::string Summary(const PrefsData& p, float softOff = 0, float hardOff = 0) {
        // Numbers go through the engine's own formatter as doubles, so whole amounts print without
        // decimals and match the literals in the tables.
        auto n = [](double v) { return engine::NumberFormat::ToString(v); };
        // Every crate adds a leading space and the line closes with " ]", so an empty list reads
        // "crates[ ]" and the expected texts need that space.
        std::string crates;
        for (const Lootbox& box : p.lootboxes.value_or(std::vector<Lootbox>{})) {
            crates += " " + n(box.lootBoxId) + "@" + n(box.lootboxIndex);
            // The plus sign marks an active crate and is followed by the signed seconds, so one
            // that finished a minute before noon in slot 0 reads "0@0+-60". The division drops
            // fractions of a second, which keeps small clock movement during the call out of the
            // comparison.
            if (box.isActive) crates += "+" + n(static_cast<double>((box.openDate - kNoon) / kSecond));
        }
        // One running total over every part type, not just the wheels. A crate's cards may land on
        // parts the summary does not list, and the total still shows that they were paid.
        int cards = 0;
        for (const BikeParts& parts : p.bikeParts)
            cards = std::accumulate(parts.cardsCount.begin(), parts.cardsCount.end(), cards);
        auto list = [&](const std::vector<std::int32_t>& v) {
            std::string out;
            for (int x : v) out += (out.empty() ? "" : ",") + n(x);
            return "[" + out + "]";
        };
        const BikeParts& wheels = p.bikeParts.at(1);
        // The order and spacing here are the format of every expected line below, kBase included,
        // so a change must be made in all of them together. The two offsets are taken from soft
        // and hard before printing. A profile field left out of this line is not compared, even in
        // a refused case.
        return "soft " + n(p.soft - softOff) + " hard " + n(p.hard - hardOff) + " crates[" + crates +
               " ] cards " + n(cards) + " wheels " + list(wheels.partLevels) + " equipped " +
               n(wheels.equippedParts ? wheels.equippedParts->at(0) : wheels.currentEquipped) + " preset " +
               n(p.currentPartsPreset) + " day " + n(p.currentDailyReward) + " daily " +
               n(static_cast<double>((p.lastDailyDate - kNoon) / kSecond)) + " streak " +
               list(p.streakAdsWatched) + "/" + list(p.streakRewardsClaimed) + " rated " +
               n(p.ratedGame ? 1 : 0) + " jumps " + n(p.jumpEventBoughtAttempts);
    }
};

TEST_P(MetaRulesTest, AnswersOnTheOneProfileAndARefusalChangesNothing) {
    const RuleCase& c = GetParam();
    PrefsData profile = *gameServer->Profile();
    // A day-old collection lets the daily reward be taken by default and shows as "daily -86400"
    // in cases that do not touch it.
    profile.lastDailyDate = kNoon - kDay;
    c.before(profile);
    std::string error;
    ASSERT_TRUE(gameServer->PutProfile(profile, error)) << error;
    // Taken from the stored profile and not from the local copy, so the comparison is between two
    // states the server itself holds.
    const std::string unchanged = Summary(*gameServer->Profile());
    // The clock is set after the profile is stored and right before the call, because crate times
    // and daily dates are judged against this noon.
    Calendar().SetUtcNowTicks(kNoon);

    const Outcome outcome = Call(c.function, c.payload);
    const PrefsData stored = *gameServer->Profile();
    if (c.refused) {
        ASSERT_TRUE(outcome.faulted) << outcome.text;
        // rfind with position 0 can match only at the start, so the fault must begin with the
        // expected status and reason, not merely contain them somewhere.
        EXPECT_EQ(outcome.text.rfind(c.reply.at(0), 0), 0u) << outcome.text;
        EXPECT_EQ(Summary(stored), unchanged);
        return;
    }
    ASSERT_FALSE(outcome.faulted) << outcome.text;
    for (const std::string& part : c.reply)
        EXPECT_NE(outcome.text.find(part), std::string::npos) << outcome.text;
    // A crate's soft and hard are read from the reply instead of being fixed in the tables. Taking
    // them off leaves the part of the result a case can state exactly: the price paid, the slot
    // emptied and the number of cards.
    float softOff = 0, hardOff = 0;
    // With exceptions turned off, a reply that is not JSON gives a discarded value. is_object is
    // then false and both offsets stay 0.
    const auto reply = nlohmann::json::parse(outcome.text, nullptr, false);
    // box_name tells a crate's pay from other rewards. The ad daily reward answers an array under
    // "reward", for which contains is false, so its soft is not taken off and the doubled amount
    // stays visible.
    if (reply.is_object() && reply.contains("reward") && reply["reward"].contains("box_name")) {
        softOff = reply["reward"]["soft"].get<float>();
        hardOff = reply["reward"]["hard"].get<float>();
    }
    EXPECT_EQ(Summary(stored, softOff, hardOff), c.after.empty() ? unchanged : c.after);
}

// The summary's tail for a profile where nothing but soft, hard or crates has changed. It starts
// with a space because After joins it straight to the closing bracket of the crate list.
const char* kBase =
    " cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 streak []/[] rated 0 jumps 0";
// A case that also changes cards, streaks or another later field passes its own tail in place of
// kBase.
std::string After(const std::string& head, const std::string& tail = kBase) { return head + tail; }
// The slot is the part of the request that varies; the data text is a filler that the expected
// results do not depend on.
std::string OpenRequest(int slot) {
    return R"({"lootboxIndex":)" + std::to_string(slot) + R"(,"data":"client"})";
}
// The request describes a crate of the client's own, with another id, name and soft limit. The
// open case expects "silver_crate" and four cards in return, so the answer must come from the
// server's table and not from this description.
std::string TutorialRequest(int slot) {
    return R"({"lootboxData":{"Id":5,"box_name":"client_crate","soft_max":99999},"lootboxIndex":)" +
           std::to_string(slot) + "}";
}
// For cases that start from the login profile with just the day-old daily date.
auto None = [](PrefsData&) {};

// The upgrade price is looked up by the level the part has now. From level 1 it costs 4 cards and
// 100 soft, so 5 cards leave 1, the total of 8 becomes 9, and soft falls from 500 to 400. From
// level 0 it costs 1 card and no soft. The refusals sit next to these limits, with 3 cards where 4
// are needed. The top-level case holds 99 cards, so a shortage of cards cannot be the reason it is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Garage, MetaRulesTest,
    testing::Values(
        RuleCase{"UpgradeFromLevelZeroBuildsThePart",
                 [](PrefsData& p) { WheelsPart(p, 1, 0, 1); },
                 "OnUpgradeBikePart",
                 R"({"partType":1,"partId":1})",
                 {R"("soft":500)", R"("partLevels":[1,1,0,0])"},
                 "soft 500 hard 20 crates[ ] cards 8 wheels [1,1,0,0] equipped 0 preset 0 day 0 daily -86400 "
                 "streak []/[] rated 0 jumps 0"},
        RuleCase{"UpgradeTakesTheLevelsCardsAndSoft",
                 [](PrefsData& p) { WheelsPart(p, 1, 1, 5); },
                 "OnUpgradeBikePart",
                 R"({"partType":1,"partId":1})",
                 {R"("soft":400)"},
                 "soft 400 hard 20 crates[ ] cards 9 wheels [1,2,0,0] equipped 0 preset 0 day 0 daily -86400 "
                 "streak []/[] rated 0 jumps 0"},
        RuleCase{"UpgradeOfAStockPartRefused",
                 None,
                 "OnUpgradeBikePart",
                 R"({"partType":1,"partId":0})",
                 {"FAILED_PRECONDITION: a stock part"},
                 "",
                 true},
        RuleCase{"UpgradeWithoutTheCardsRefused",
                 [](PrefsData& p) { WheelsPart(p, 1, 1, 3); },
                 "OnUpgradeBikePart",
                 R"({"partType":1,"partId":1})",
                 {"FAILED_PRECONDITION: not enough cards"},
                 "",
                 true},
        RuleCase{"UpgradeWithoutTheSoftRefused",
                 [](PrefsData& p) {
                     // Exactly the 4 cards level 1 asks for, so the card check passes and soft is
                     // what stops the upgrade.
                     WheelsPart(p, 1, 1, 4);
                     // One short of the price of 100.
                     p.soft = 99;
                 },
                 "OnUpgradeBikePart",
                 R"({"partType":1,"partId":1})",
                 {"FAILED_PRECONDITION: not enough soft"},
                 "",
                 true},
        RuleCase{"UpgradeAtTheTopLevelRefused",
                 [](PrefsData& p) { WheelsPart(p, 3, 4, 99); },
                 "OnUpgradeBikePart",
                 R"({"partType":1,"partId":3})",
                 {"FAILED_PRECONDITION: the part is at its top level"},
                 "",
                 true},
        RuleCase{"UpgradeOfAnUnknownPartNotFound",
                 None,
                 "OnUpgradeBikePart",
                 R"({"partType":1,"partId":9})",
                 {"NOT_FOUND"},
                 "",
                 true},
        RuleCase{"UpgradeOfNoPartInvalid",
                 None,
                 "OnUpgradeBikePart",
                 "wheels please",
                 {"INVALID_ARGUMENT"},
                 "",
                 true},
        RuleCase{"EquipABuiltPartInTheCurrentPreset",
                 [](PrefsData& p) { WheelsPart(p, 2, 1, 0); },
                 "OnEquipBikePart",
                 R"({"partType":1,"partId":2})",
                 {R"({"partType":1,"partId":2})"},
                 "soft 500 hard 20 crates[ ] cards 8 wheels [1,0,1,0] equipped 2 preset 0 day 0 daily -86400 "
                 "streak []/[] rated 0 jumps 0"},
        RuleCase{"EquipAnUnbuiltPartRefused",
                 None,
                 "OnEquipBikePart",
                 R"({"partType":1,"partId":2})",
                 {"FAILED_PRECONDITION: the part is not built"},
                 "",
                 true},
        RuleCase{"PresetStored",
                 None,
                 "OnSetCurrentPreset",
                 "2",
                 {"2"},
                 "soft 500 hard 20 crates[ ] cards 8 wheels [1,0,0,0] equipped 0 preset 2 day 0 daily -86400 "
                 "streak []/[] rated 0 jumps 0"},
        RuleCase{"PresetOutOfRangeInvalid", None, "OnSetCurrentPreset", "4", {"INVALID_ARGUMENT"}, "", true}),
    testing_support::CaseName());

// Opening times come from the crate tables: crate 1 shows +3600 for its 60 minutes, and the
// tutorial crate +10 although the request sends a time of 0.1. Opening with hard is priced on the
// minutes left. With 25 minutes left at 0.2 a minute it costs 5, so hard goes from 20 to 15; a
// crate not yet started costs its full 30 minutes, which is 6. The tutorial crate's ten seconds
// come to far less than 1 and still cost 1.
INSTANTIATE_TEST_SUITE_P(
    Crates, MetaRulesTest,
    testing::Values(
        RuleCase{"StartOpeningTakesTheCratesOwnTime",
                 [](PrefsData& p) { Crate(p, 1, 2); },
                 "OnStartOpeningLootboxV2",
                 OpenRequest(2),
                 {R"("isActive":true)"},
                 After("soft 500 hard 20 crates[ 1@2+3600 ]")},
        RuleCase{"StartOpeningWhileAnotherOpensRefused",
                 [](PrefsData& p) {
                     // This crate still has a minute to run at noon, which blocks a second
                     // opening.
                     Crate(p, 0, 0, true, 60);
                     Crate(p, 1, 1);
                 },
                 "OnStartOpeningLootboxV2",
                 OpenRequest(1),
                 {"FAILED_PRECONDITION: another crate is opening"},
                 "",
                 true},
        RuleCase{"StartOpeningBesideAFinishedOne",
                 [](PrefsData& p) {
                     // This crate is active but finished a minute before noon. It does not block
                     // the next opening and keeps its slot and time, so the expected line shows it
                     // as "0@0+-60" beside the new "0@1+1800".
                     Crate(p, 0, 0, true, -60);
                     Crate(p, 0, 1);
                 },
                 "OnStartOpeningLootboxV2",
                 OpenRequest(1),
                 {"["},
                 After("soft 500 hard 20 crates[ 0@0+-60 0@1+1800 ]")},
        RuleCase{"StartOpeningAnEmptySlotNotFound",
                 None,
                 "OnStartOpeningLootboxV2",
                 OpenRequest(0),
                 {"NOT_FOUND"},
                 "",
                 true},
        RuleCase{"StartOpeningTheTutorialCrateTakesItsOwnTime",
                 [](PrefsData& p) { Crate(p, 0, 0); },
                 "OnStartOpeningTutorialLootbox",
                 R"({"time":0.1,"lootboxIndex":0})",
                 {"["},
                 After("soft 500 hard 20 crates[ 0@0+10 ]")},
        RuleCase{
            "OpenAFinishedCrateEmptiesTheSlotAndPays",
            [](PrefsData& p) { Crate(p, 0, 3, true, -1); },
            "OnOpenLootboxV2",
            "3",
            {R"("box_name":"silver_crate")", R"("lootboxes":[])"},
            After("soft 500 hard 20 crates[ ]",
                  " cards 12 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 streak []/[] rated 0 "
                  "jumps 0")},
        RuleCase{"OpenAnUnfinishedCrateRefused",
                 [](PrefsData& p) { Crate(p, 0, 0, true, 60); },
                 "OnOpenLootboxV2",
                 "0",
                 {"FAILED_PRECONDITION: the crate has not finished"},
                 "",
                 true},
        RuleCase{"OpenANotStartedCrateRefused",
                 [](PrefsData& p) { Crate(p, 0, 0); },
                 "OnOpenLootboxV2",
                 "0",
                 {"FAILED_PRECONDITION"},
                 "",
                 true},
        RuleCase{"OpenAnEmptySlotNotFound", None, "OnOpenLootboxV2", "1", {"NOT_FOUND"}, "", true},
        RuleCase{
            "OpenWithHardPaysTheRemainingMinutes",
            [](PrefsData& p) { Crate(p, 1, 0, true, 25 * 60); },
            "OnOpenLootboxWithHardV3",
            OpenRequest(0),
            {R"("reward")"},
            After("soft 500 hard 15 crates[ ]",
                  " cards 16 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 streak []/[] rated 0 "
                  "jumps 0")},
        RuleCase{
            "OpenWithHardANotStartedCratePaysItsWholeTime",
            [](PrefsData& p) { Crate(p, 0, 0); },
            "OnOpenLootboxWithHardV3",
            OpenRequest(0),
            {R"("reward")"},
            After("soft 500 hard 14 crates[ ]",
                  " cards 12 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 streak []/[] rated 0 "
                  "jumps 0")},
        RuleCase{"OpenWithHardWithoutTheHardRefused",
                 [](PrefsData& p) {
                     Crate(p, 0, 0);
                     // The whole 30 minutes cost 6 hard, so 5 is one short.
                     p.hard = 5;
                 },
                 "OnOpenLootboxWithHardV3",
                 OpenRequest(0),
                 {"FAILED_PRECONDITION: not enough hard"},
                 "",
                 true},
        RuleCase{
            "OpenTheTutorialCratePaysTheServersOwnCrate",
            [](PrefsData& p) { Crate(p, 0, 1, true, -1); },
            "OnOpenTutorialLootbox",
            TutorialRequest(1),
            {R"("box_name":"silver_crate")"},
            After("soft 500 hard 20 crates[ ]",
                  " cards 12 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 streak []/[] rated 0 "
                  "jumps 0")},
        RuleCase{
            "OpenTheTutorialCrateWithHardCostsAtLeastOne",
            [](PrefsData& p) { Crate(p, 0, 1); },
            "OnOpenTutorialLootboxWithHard",
            TutorialRequest(1),
            {R"("reward")"},
            After("soft 500 hard 19 crates[ ]",
                  " cards 12 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 streak []/[] rated 0 "
                  "jumps 0")}),
    testing_support::CaseName());

// Day numbers count from 0: day 0 pays 100 soft and the profile moves to day 1, while day 2 pays
// the third reward, 5 hard. A collection also sets the daily date to now, which reads "daily 0";
// one made an hour before noon refuses a second on the same day. The ad variant pays the day's 100
// twice and still moves on by one day. Streak watches and claims are separate lists of indexes,
// and a claim needs its own index in the first list and not yet in the second.
INSTANTIATE_TEST_SUITE_P(
    Calendars, MetaRulesTest,
    testing::Values(
        RuleCase{
            "DailyRewardPaysTheDayAndMovesOn",
            None,
            "OnCollectDailyReward",
            "client",
            {R"("reward_amount":100)"},
            "soft 600 hard 20 crates[ ] cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 1 daily 0 streak "
            "[]/[] rated 0 jumps 0"},
        RuleCase{"DailyRewardTwiceADayRefused",
                 [](PrefsData& p) { p.lastDailyDate = kNoon - 3600 * kSecond; },
                 "OnCollectDailyReward",
                 "client",
                 {"FAILED_PRECONDITION: the day's reward"},
                 "",
                 true},
        RuleCase{
            "DailyRewardOfTheThirdDay",
            [](PrefsData& p) { p.currentDailyReward = 2; },
            "OnCollectDailyReward",
            "client",
            {R"("reward_type":"hard")"},
            "soft 500 hard 25 crates[ ] cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 3 daily 0 streak "
            "[]/[] rated 0 jumps 0"},
        RuleCase{
            "DailyCrateGoesToAFreeSlot",
            [](PrefsData& p) {
                // Day 3 is the fourth reward, the silver crate.
                p.currentDailyReward = 3;
                // Holds slot 0, so the new crate must go to slot 1. It arrives inactive, which the
                // expected "0@1" shows by having no plus sign.
                Crate(p, 1, 0);
            },
            "OnCollectDailyReward",
            "client",
            {R"("silver_crate")"},
            "soft 500 hard 20 crates[ 1@0 0@1 ] cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 4 daily 0 "
            "streak []/[] rated 0 jumps 0"},
        RuleCase{"DailyCrateWithEverySlotHeldRefused",
                 [](PrefsData& p) {
                     p.currentDailyReward = 3;
                     // Fills all four slots, so the crate has nowhere to go. The refusal must also
                     // leave the day and the daily date alone, or the player would lose the
                     // reward.
                     for (int slot = 0; slot < 4; ++slot) Crate(p, 0, slot);
                 },
                 "OnCollectDailyReward",
                 "client",
                 {"FAILED_PRECONDITION: no free crate slot"},
                 "",
                 true},
        RuleCase{
            "AdDailyRewardPaysItTwice",
            None,
            "OnCollectAdDailyReward",
            "client",
            {R"("reward":[{)"},
            "soft 700 hard 20 crates[ ] cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 1 daily 0 streak "
            "[]/[] rated 0 jumps 0"},
        RuleCase{
            "StreakAdAppended",
            None,
            "OnSetAdStreakWatched",
            "client",
            {R"("streakAdsWatched":[0])"},
            After("soft 500 hard 20 crates[ ]",
                  " cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 streak [0]/[] rated 0 "
                  "jumps 0")},
        RuleCase{
            "StreakAfterADaysGapStartsOver",
            [](PrefsData& p) {
                // With the last ad two days back, both lists are cleared before the new ad is
                // added. The result is [0]/[] and not [0,1,2]/[0]: the new ad counts as the first,
                // and the earlier claim is forgotten.
                p.streakAdsWatched = {0, 1};
                p.streakRewardsClaimed = {0};
                p.lastAdStreakDate = kNoon - 2 * kDay;
            },
            "OnSetAdStreakWatched",
            "client",
            {R"("streakRewardsClaimed":[])"},
            After("soft 500 hard 20 crates[ ]",
                  " cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 streak [0]/[] rated 0 "
                  "jumps 0")},
        RuleCase{"StreakFullRefused",
                 [](PrefsData& p) { p.streakAdsWatched = {0, 1, 2, 3, 4, 5}; },
                 "OnSetAdStreakWatched",
                 "client",
                 {"FAILED_PRECONDITION: every ad"},
                 "",
                 true},
        RuleCase{
            "StreakClaimOfAWatchedReward",
            [](PrefsData& p) {
                // Index 1 is watched and unclaimed, so its 75 soft takes the total to 575. Index 0
                // stays unclaimed, which shows that a claim does not take the earlier rewards with
                // it.
                p.streakAdsWatched = {0, 1};
            },
            "ClaimAdStreakReward",
            R"({"rewardId":1,"adStreakData":"client"})",
            {R"("reward_amount":75)"},
            After("soft 575 hard 20 crates[ ]",
                  " cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 streak [0,1]/[1] rated 0 "
                  "jumps 0")},
        RuleCase{"StreakClaimTwiceRefused",
                 [](PrefsData& p) {
                     p.streakAdsWatched = {0, 1};
                     // The ads are watched here too, so the earlier claim is what refuses this
                     // one.
                     p.streakRewardsClaimed = {1};
                 },
                 "ClaimAdStreakReward",
                 R"({"rewardId":1,"adStreakData":"client"})",
                 {"FAILED_PRECONDITION: the streak reward is claimed"},
                 "",
                 true},
        RuleCase{"StreakClaimUnwatchedRefused",
                 [](PrefsData& p) { p.streakAdsWatched = {0}; },
                 "ClaimAdStreakReward",
                 R"({"rewardId":1,"adStreakData":"client"})",
                 {"FAILED_PRECONDITION: the streak reward's ads"},
                 "",
                 true},
        RuleCase{"StreakClaimUnknownNotFound",
                 None,
                 "ClaimAdStreakReward",
                 R"({"rewardId":6,"adStreakData":""})",
                 {"NOT_FOUND"},
                 "",
                 true}),
    testing_support::CaseName());

// Prices and pay are checked at their edges. Exactly 20 hard buys the 1000 soft and leaves 0,
// while 19 is refused. The rating adds 5 hard once and sets the flag that refuses the next one.
// TryToWatchAd has an empty after text, so it must answer true and leave the summary as it was. A
// known item sold for real money is refused as a failed precondition, while an unknown name is not
// found.
INSTANTIATE_TEST_SUITE_P(
    Ads, MetaRulesTest,
    testing::Values(
        RuleCase{"TryToWatchAdSaysTrue", None, "TryToWatchAd", "ad-unit", {"true"}, ""},
        RuleCase{"AdRewardPaysFiftySoft",
                 None,
                 "AddRewardFromAd",
                 "ad-unit",
                 {R"({"hard":20,"soft":550)"},
                 After("soft 550 hard 20 crates[ ]")},
        RuleCase{"CrateSpeedUpTakesThirtyMinutesOffTheOpeningCrate",
                 [](PrefsData& p) {
                     // Active but already finished, so the speed-up must pass over it and leave
                     // its -5 as it is, even though it comes first in the list.
                     Crate(p, 0, 0, true, -5);
                     // The one still opening: 3600 seconds less 30 minutes leaves 1800.
                     Crate(p, 1, 1, true, 3600);
                 },
                 "AddLootboxTimeFromAd",
                 "ad-unit",
                 {"["},
                 After("soft 500 hard 20 crates[ 0@0+-5 1@1+1800 ]")},
        RuleCase{"CrateSpeedUpWithNoneOpeningRefused",
                 [](PrefsData& p) { Crate(p, 0, 0); },
                 "AddLootboxTimeFromAd",
                 "ad-unit",
                 {"FAILED_PRECONDITION: no crate is opening"},
                 "",
                 true},
        RuleCase{"RatingPaysOnce",
                 None,
                 "OnAddRateReward",
                 std::nullopt,
                 {R"({"hard":25,"soft":500)"},
                 "soft 500 hard 25 crates[ ] cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 "
                 "streak []/[] rated 1 jumps 0"},
        RuleCase{"RatingTwiceRefused",
                 [](PrefsData& p) { p.ratedGame = true; },
                 "OnAddRateReward",
                 std::nullopt,
                 {"FAILED_PRECONDITION: the rating"},
                 "",
                 true},
        RuleCase{"CoinsBoughtWithTheTwentyGems",
                 None,
                 "OnPurchaseWithHard",
                 "soft_1000",
                 {R"({"hard":0,"soft":1500,"userJumpEventAttempts":0})"},
                 After("soft 1500 hard 0 crates[ ]")},
        RuleCase{"PurchaseWithoutTheHardRefused",
                 [](PrefsData& p) { p.hard = 19; },
                 "OnPurchaseWithHard",
                 "soft_1000",
                 {"FAILED_PRECONDITION: not enough hard"},
                 "",
                 true},
        RuleCase{"JumpAttemptsBoughtAnswerTheNewTotal",
                 [](PrefsData& p) {
                     // The item costs 30, so 10 is left; the profile's usual 20 would not be
                     // enough.
                     p.hard = 40;
                     // Starting from 2 tells the new total from the amount bought: the reply must
                     // say 3, not 1.
                     p.jumpEventBoughtAttempts = 2;
                 },
                 "OnPurchaseWithHard",
                 "jumps_1",
                 {R"("userJumpEventAttempts":3)"},
                 "soft 500 hard 10 crates[ ] cards 8 wheels [1,0,0,0] equipped 0 preset 0 day 0 daily -86400 "
                 "streak []/[] rated 0 jumps 3"},
        RuleCase{"ARealMoneyItemRefused",
                 None,
                 "OnPurchaseWithHard",
                 "hard_80",
                 {"FAILED_PRECONDITION: the item"},
                 "",
                 true},
        RuleCase{"AnUnknownItemNotFound", None, "OnPurchaseWithHard", "soft_9999", {"NOT_FOUND"}, "", true}),
    testing_support::CaseName());

}  // namespace
