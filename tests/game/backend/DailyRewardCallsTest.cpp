/*
 * Runs the daily reward and ad streak calls through the shared call table, then checks separately
 * that a watched streak reaches the profile. Expected bookings follow from the change in totals
 * between the starting profile and the reply.
 */
#include <gtest/gtest.h>

#include "tests/game/backend/CallTable.h"

namespace {

using QEL::Firebase::Core::FbFunctions;
using testing_support::CallCase;
using testing_support::CallTableTest;

// A reward of 10 hard and 200 soft on a profile of 40 hard and 100 soft.
constexpr const char* kCollected =
    R"({"userData":{"hard":50,"soft":300},"reward":{"reward_type":"soft","reward_amount":200}})";
// Here reward is a list, where the plain collect has a single object; the totals are the same in
// both.
constexpr const char* kAdCollected =
    R"({"userData":{"hard":50,"soft":300},"reward":[{"reward_type":"soft","reward_amount":200}]})";

class DailyRewardCalls : public testing_support::CallTable {};

TEST_P(DailyRewardCalls, SendsItsPayloadThenBookingsEventAndCallback) { ExpectSuccess(); }
// Both collect calls name the same fail event. The streak claim names none, so its failures are
// expected at OnFail alone.
TEST_P(DailyRewardCalls, FailuresReachTheFailEventIfAnyThenOnFail) { ExpectFailures(); }

// Going from 40 to 50 hard and from 100 to 300 soft books 10/200. The reward_amount of 200 is not
// added on top, or soft would read 400. The ad collect and the streak claim book the same gain
// under both game and ad; the watched streak carries no totals and books nothing.
INSTANTIATE_TEST_SUITE_P(
    DailyReward, DailyRewardCalls,
    testing::Values(
        CallCase{
            "CollectBooksHardThenSoftOnce",
            "OnCollectDailyReward",
            [](CallTableTest& t) { FbFunctions::CollectDailyReward(t.Ok<CollectRewardData>(), t.Fail()); },
            "DR-cipher",
            kCollected,
            {"OnCollectDailyRewardSuccess game 10/200 spent 0/0 ad 0/0", "OnSuccess"},
            "OnCollectDailyRewardFail"},
        CallCase{"AdCollectBooksAdAndGameGainsAndSharesTheFailEvent",
                 "OnCollectAdDailyReward",
                 [](CallTableTest& t) {
                     FbFunctions::CollectAdDailyReward(t.Ok<CollectAdDailyRewardData>(), t.Fail());
                 },
                 "DR-cipher",
                 kAdCollected,
                 {"OnCollectAdDailyRewardSuccess game 10/200 spent 0/0 ad 10/200", "OnSuccess"},
                 "OnCollectDailyRewardFail"},
        CallCase{
            "StreakWatched",
            "OnSetAdStreakWatched",
            [](CallTableTest& t) { FbFunctions::SetAdStreakWatched(t.Ok<UserAdStreakData>(), t.Fail()); },
            "AS-cipher",
            R"({"streakAdsWatched":[1,2],"streakRewardsClaimed":[],"lastAdStreakDate":638000000000000000})",
            {"OnReceiveUserAdStreakDataSuccess game 0/0 spent 0/0 ad 0/0", "OnSuccess"},
            "OnReceiveUserAdStreakDataFailed"},
        CallCase{"StreakClaimThreeRaisesTheDailyEventAndHasNoFailEvent",
                 "ClaimAdStreakReward",
                 [](CallTableTest& t) {
                     // This call wraps the id and the setting in one JSON object, where the others
                     // send the setting as the whole payload.
                     FbFunctions::ClaimAdStreakReward(3, t.Ok<CollectRewardData>(), t.Fail());
                 },
                 R"({"rewardId":3,"adStreakData":"AS-cipher"})",
                 kCollected,
                 {"OnCollectDailyRewardSuccess game 10/200 spent 0/0 ad 10/200", "OnSuccess"},
                 ""}),
    testing_support::CaseName());

class StreakMirror : public CallTableTest {};

// The callback made by Ok only logs, so the new values in the profile are not its work.
TEST_F(StreakMirror, TheWatchedStreakIsCopiedIntoTheProfile) {
    rig->backend->On("OnSetAdStreakWatched")
        .Reply(R"({"streakAdsWatched":[4],"streakRewardsClaimed":[1],"lastAdStreakDate":77})");
    FbFunctions::SetAdStreakWatched(Ok<UserAdStreakData>(), Fail());
    Deliver();
    EXPECT_EQ(QEL::Firebase::Prefs::data->streakAdsWatched, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(QEL::Firebase::Prefs::data->lastAdStreakDate, 77);
}

}  // namespace
