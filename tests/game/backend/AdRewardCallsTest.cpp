/*
 * Checks the ad, rating and hard purchase calls, mostly as table rows run by CallTable. Each row
 * is used twice, once with its reply and once through the failure outcomes, starting from 40 hard
 * and 100 soft. The boolean reply and the shop's purchase hook don't fit the table and have tests
 * of their own on the same base fixture.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/game/backend/CallTable.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;
using testing_support::CallCase;
using testing_support::CallTableTest;

class AdRewardCalls : public testing_support::CallTable {};

TEST_P(AdRewardCalls, SendsItsPayloadThenBookingsEventAndCallback) { ExpectSuccess(); }
// Each failEvent in this table is empty, so the expected list is just the OnFail entry.
TEST_P(AdRewardCalls, FailuresReachOnFailAlone) { ExpectFailures(); }

// The counters show what was booked against the starting 40 hard and 100 soft. A rating reply with
// hard 45 books 5 as a game gain. A purchase leaving hard at 20 books 20 as spent, while the 1000
// soft it brings is not booked. The ad reward raises soft by 150 and books nothing.
INSTANTIATE_TEST_SUITE_P(
    AdReward, AdRewardCalls,
    testing::Values(
        CallCase{
            "AdRewardBooksNothing",
            "AddRewardFromAd",
            [](CallTableTest& t) { FbFunctions::AddRewardFromAd("ad-unit-1", t.Ok<Currency>(), t.Fail()); },
            "ad-unit-1",
            R"({"hard":40,"soft":250})",
            {"OnUpdateCurrencySuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
            ""},
        CallCase{"CrateSpeedUp",
                 "AddLootboxTimeFromAd",
                 [](CallTableTest& t) {
                     FbFunctions::AddLootboxTimeFromAd("ad-unit-2", t.Ok<std::vector<Lootbox>>(), t.Fail());
                 },
                 "ad-unit-2",
                 R"([{"isActive":true,"lootBoxId":1,"openDate":5,"lootboxIndex":0}])",
                 {"OnAddLootboxSuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
                 ""},
        CallCase{"RateCarriesNoDataAndBooksHardThenSoft",
                 "OnAddRateReward",
                 [](CallTableTest& t) { FbFunctions::AddRewardForRate(t.Ok<Currency>(), t.Fail()); },
                 std::nullopt,
                 R"({"hard":45,"soft":100})",
                 {"OnUpdateCurrencySuccess game 5/0 spent 0/0 ad 0/0", "OnSuccess"},
                 ""},
        CallCase{"RateWithEqualTotalsBooksNothingButRaisesTheEvent",
                 "OnAddRateReward",
                 [](CallTableTest& t) { FbFunctions::AddRewardForRate(t.Ok<Currency>(), t.Fail()); },
                 std::nullopt,
                 R"({"hard":40,"soft":100})",
                 {"OnUpdateCurrencySuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
                 ""},
        CallCase{
            "PurchaseLoweringHardBooksItSpent",
            "OnPurchaseWithHard",
            [](CallTableTest& t) { FbFunctions::PurchaseWithHard("soft_1000", t.Ok<Currency>(), t.Fail()); },
            "soft_1000",
            R"({"hard":20,"soft":1100})",
            {"OnUpdateCurrencySuccess game 0/0 spent 20/0 ad 0/0", "OnSuccess"},
            ""}),
    testing_support::CaseName());

struct WatchCase {
    const char* name;
    const char* reply;
    std::vector<std::string> seq;
};
void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

// CallTable is tied to CallCase parameters, so this suite takes the plain fixture and adds its own
// parameter type.
class TryToWatchAd : public CallTableTest, public testing::WithParamInterface<WatchCase> {};

TEST_P(TryToWatchAd, EitherBooleanShowsTheVideoAnythingElseFailsWithItsText) {
    rig->backend->On("TryToWatchAd").Raw(GetParam().reply);
    FbFunctions::TryToWatchAd(
        "ad-unit-1", [this](bool value) { seq.push_back(value ? "OnSuccess true" : "OnSuccess false"); },
        Fail());
    Deliver();
    EXPECT_EQ(Calls("TryToWatchAd").at(0).payload, std::optional<std::string>("ad-unit-1"));
    EXPECT_EQ(seq, GetParam().seq);
}

// Letter case and surrounding white space are ignored, and a false reply still hands true to the
// callback. A number is not taken as a boolean, so 1 goes to OnFail.
INSTANTIATE_TEST_SUITE_P(Replies, TryToWatchAd,
                         testing::Values(WatchCase{"True", "true", {"OnSuccess true"}},
                                         WatchCase{"FalseStillShows", " FALSE\n", {"OnSuccess true"}},
                                         WatchCase{"ANumberFails", "1", {"OnFail 1"}},
                                         WatchCase{"EmptyFails", "", {"OnFail "}}),
                         testing_support::CaseName());

class HardPurchase : public CallTableTest {};

TEST_F(HardPurchase, TheShopExchangeGoesThroughTheBackendOnceTheClientIsBound) {
    rig->backend->On("OnPurchaseWithHard").Reply(R"({"hard":20,"soft":1100})");
    // The assertion stops the test before the next line would call an unset hook.
    ASSERT_TRUE(IapPurchaseServices::purchaseWithHard);
    IapPurchaseServices::purchaseWithHard("soft_1000", Ok<Currency>(), Fail());
    Deliver();
    EXPECT_EQ(Calls("OnPurchaseWithHard").size(), 1u);
    // The totals in the reply replace the starting 40 and 100; adding them would give 60 and 1200.
    EXPECT_EQ(Prefs::data->hard, 20.0f);
    EXPECT_EQ(Prefs::data->soft, 1100.0f);
}

}  // namespace
