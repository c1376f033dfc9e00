/*
 * Runs the loot box calls of FbFunctions through a table of cases, then pins down some details of
 * the replies with tests of their own. A case couples a backend function's name with a lambda that
 * starts the call, the payload text, the reply, the expected events and the fail event's name, and
 * the two parameterised tests leave the checking to the shared base. The fixture tests further
 * down start a call themselves, run Deliver, and only then look at the callback's result,
 * Prefs::data or the recorded payload.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/backend/CallTable.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;
using testing_support::CallCase;
using testing_support::CallTableTest;

constexpr const char* kSlots =
    R"([{"isActive":true,"lootBoxId":3,"openDate":638000000000000000,"lootboxIndex":1}])";
// A crate of 5 hard opened on a profile of 40 hard and 100 soft: the reply's profile
// says 45 hard (or anything) and 150 soft.
constexpr const char* kOpened =
    R"({"userData":{"hard":45,"soft":150},"reward":{"box_name":"crate","hard":5}})";
// Expected payload of both tutorial opening cases, whose calls pass nothing but index 0. The text
// is matched as it stands, so the spelling of every key, cards_in_loobox included, is part of the
// expectation.
constexpr const char* kTutorialCrate =
    R"({"lootboxData":{"Id":9,"box_name":"tutorial_crate","box_tier":0,"box_opening_time":0,)"
    R"("soft_min":0,"soft_max":0,"hard_min":0,"hard_max":0,"card_count_overall":0,"cards_chance":[],)"
    R"("cards_guaranteed":[],"cards_in_loobox":[]},"lootboxIndex":0})";

class LootboxCalls : public testing_support::CallTable {};

TEST_P(LootboxCalls, SendsItsPayloadThenBookingsEventAndCallback) { ExpectSuccess(); }
TEST_P(LootboxCalls, FailuresReachTheFailEventThenOnFail) { ExpectFailures(); }

using Slots = std::vector<Lootbox>;

// In the expected event lines a pair reads hard/soft. With 100 soft before the call and 150 in the
// reply, kOpened gives "game 5/50": the 5 comes from the reward and the 50 from the change in the
// profile.
INSTANTIATE_TEST_SUITE_P(
    Lootbox, LootboxCalls,
    testing::Values(
        CallCase{"StartOpening",
                 "OnStartOpeningLootboxV2",
                 [](CallTableTest& t) { FbFunctions::StartOpeningLootbox(1, t.Ok<Slots>(), t.Fail()); },
                 R"({"lootboxIndex":1,"data":"LOT-cipher"})",
                 kSlots,
                 {"OnStartOpeningLootboxSuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
                 "OnStartOpeningLootboxFail"},
        CallCase{"StartOpeningTutorialRaisesTheRegularEvent",
                 "OnStartOpeningTutorialLootbox",
                 [](CallTableTest& t) {
                     // The time is a float and must be written in its short form: 0.1f widened to
                     // double would print as 0.10000000149011612 and miss the expected "time":0.1.
                     FbFunctions::StartOpeningTutorialLootbox(TutorialLootboxTime{0.1f, 0}, t.Ok<Slots>(),
                                                              t.Fail());
                 },
                 R"({"time":0.1,"lootboxIndex":0})",
                 "[]",
                 {"OnStartOpeningLootboxSuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
                 "OnStartOpeningLootboxFail"},
        CallCase{
            "OpenSlotTwoSendsItsNumber",
            "OnOpenLootboxV2",
            [](CallTableTest& t) { FbFunctions::OpenLootbox(2, t.Ok<OpenLootboxReturnData>(), t.Fail()); },
            "2",
            kOpened,
            {"OnOpenLootboxSuccess game 5/50 spent 0/0 ad 0/0", "OnSuccess"},
            "OnOpenLootboxFail"},
        CallCase{"OpenWithHardBooksOnlyTheCratesHard",
                 "OnOpenLootboxWithHardV3",
                 [](CallTableTest& t) {
                     // The reply's profile holds 12 hard against 40 before, yet the expected line
                     // books the crate's 5 as gained and nothing as spent.
                     FbFunctions::OpenLootboxWithHard(0, t.Ok<OpenLootboxReturnData>(), t.Fail());
                 },
                 R"({"lootboxIndex":0,"data":"LOT-cipher"})",
                 R"({"userData":{"hard":12,"soft":150},"reward":{"hard":5}})",
                 {"OnOpenLootboxWithHardSuccess game 5/50 spent 0/0 ad 0/0", "OnSuccess"},
                 "OnOpenLootboxWithHardFail"},
        CallCase{"OpenTutorialSendsTheRemoteCrateAndBooksNothing",
                 "OnOpenTutorialLootbox",
                 [](CallTableTest& t) {
                     // Gets the same kOpened reply that books 5/50 for a regular crate, but here
                     // every counter has to stay at 0.
                     FbFunctions::OpenTutorialLootbox(0, t.Ok<OpenLootboxReturnData>(), t.Fail());
                 },
                 kTutorialCrate,
                 kOpened,
                 {"OnOpenLootboxSuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
                 "OnOpenLootboxFail"},
        CallCase{"OpenTutorialWithHardRaisesTheWithHardEvent",
                 "OnOpenTutorialLootboxWithHard",
                 [](CallTableTest& t) {
                     FbFunctions::OpenTutorialLootboxWithHard(0, t.Ok<OpenLootboxReturnData>(), t.Fail());
                 },
                 kTutorialCrate,
                 kOpened,
                 {"OnOpenLootboxWithHardSuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
                 "OnOpenLootboxWithHardFail"}),
    testing_support::CaseName());

// Built on the base without a case parameter, because these TEST_F tests set up their own replies.
class LootboxReplies : public CallTableTest {};

// The optional tells a callback that ran with zero slots from one that never ran. The stored list
// must likewise exist and be empty, not be absent.
TEST_F(LootboxReplies, AnEmptyArrayDeliversNoSlots) {
    rig->backend->On("OnStartOpeningLootboxV2").Reply("[]");
    std::optional<std::size_t> delivered;
    FbFunctions::StartOpeningLootbox(
        0, [&](const Slots& slots) { delivered = slots.size(); }, Fail());
    Deliver();
    EXPECT_EQ(delivered, std::optional<std::size_t>(0));
    ASSERT_TRUE(Prefs::data->lootboxes.has_value());
    EXPECT_TRUE(Prefs::data->lootboxes->empty());
}

TEST_F(LootboxReplies, TheConfigurationIsReadWhenTheCallStarts) {
    FbFunctions::StartOpeningLootbox(3, Ok<Slots>(), Fail());
    // Changed after the call has started but before Deliver, so a payload built any later would
    // carry "changed" in place of "LOT-cipher".
    FbRemoteConfig::lootboxOpenTimeData = "changed";
    Deliver();
    EXPECT_EQ(Calls("OnStartOpeningLootboxV2").at(0).payload,
              std::optional<std::string>(R"({"lootboxIndex":3,"data":"LOT-cipher"})"));
}

TEST_F(LootboxReplies, AnOpeningInstallsTheVeryProfileTheCallbackGets) {
    rig->backend->On("OnOpenLootboxV2").Reply(kOpened);
    std::shared_ptr<PrefsData> received;
    FbFunctions::OpenLootbox(
        0, [&](const OpenLootboxReturnData& reply) { received = reply.userData; }, Fail());
    Deliver();
    ASSERT_TRUE(received);
    // Compares the two shared pointers by address: a copy of the profile with equal values would
    // fail here.
    EXPECT_EQ(Prefs::data, received);
    EXPECT_EQ(Prefs::data->soft, 150.0f);
}

}  // namespace
