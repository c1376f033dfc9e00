/*
 * Exercises the static event hub through which results of client actions reach their listeners.
 * Subscribe returns a handle whose Reset removes that one handler, and Raise calls the current
 * handlers synchronously in the order they subscribed. The tests record calls in a list of texts,
 * so order, repetition and nesting can be compared at once. The hub outlives a single test, and
 * restarting the engine is what empties it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/data/FbClientActions.h"
#include "tests/support/EngineTest.h"

namespace {

using Lines = std::vector<std::string>;

class FbClientActionsTest : public testing_support::EngineTest {};

// The raises cover events with no argument, a number, a text, a list and a shared record. Reaching
// the end is the whole check.
TEST_F(FbClientActionsTest, RaisingWithNoListenerDoesNothing) {
    FbClientActions::OnDownloadUserData.Raise(std::make_shared<PrefsData>());
    FbClientActions::OnAddLootboxFail.Raise("task faulted");
    FbClientActions::OnEnterJumpEventSuccess.Raise();
    FbClientActions::OnSetCurrentPreset.Raise(2);
    FbClientActions::OnAddLootboxSuccess.Raise(std::vector<Lootbox>{});
    SUCCEED();
}

TEST_F(FbClientActionsTest, HandlersRunInOrderOncePerSubscription) {
    Lines calls;
    auto first = FbClientActions::OnUpdateCurrencySuccess.Subscribe(
        [&](const Currency& c) { calls.push_back("first " + c.GetSoftString()); });
    auto handler = [&](const Currency&) { calls.push_back("twice"); };
    // The same handler subscribed twice makes two independent entries, each with its own handle;
    // there is no merging of equal handlers.
    auto second = FbClientActions::OnUpdateCurrencySuccess.Subscribe(handler);
    auto third = FbClientActions::OnUpdateCurrencySuccess.Subscribe(handler);
    // The second field is the soft amount, which is why the first handler records 42.
    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{1, 42, 0});
    EXPECT_EQ(calls, (Lines{"first 42", "twice", "twice"}));

    // Removing one of the two adds leaves the other.
    calls.clear();
    third.Reset();
    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{});
    EXPECT_EQ(calls, (Lines{"first 0", "twice"}));
}

TEST_F(FbClientActionsTest, UnsubscribingDuringARaise) {
    Lines calls;
    // Declared before the first handler, which captures it by reference, but filled afterwards so
    // that its handler comes later in the call order.
    engine::Subscription later;
    auto first = FbClientActions::OnOpenLootboxFail.Subscribe([&](const std::string& text) {
        calls.push_back("first " + text);
        later.Reset();  // the handler after this one is removed while the raise runs
    });
    later =
        FbClientActions::OnOpenLootboxFail.Subscribe([&](const std::string&) { calls.push_back("later"); });
    // Declared apart from its assignment because the handler refers to the handle it is about to
    // be stored in.
    engine::Subscription self;
    self = FbClientActions::OnOpenLootboxFail.Subscribe([&](const std::string&) {
        calls.push_back("self");
        self.Reset();
    });
    FbClientActions::OnOpenLootboxFail.Raise("task canceled");
    FbClientActions::OnOpenLootboxFail.Raise("again");
    // In the first raise "later" is already gone when its turn comes, and "self" still runs once
    // before removing itself. The second raise therefore reaches only the first handler.
    EXPECT_EQ(calls, (Lines{"first task canceled", "self", "first again"}));
}

TEST_F(FbClientActionsTest, ANestedRaiseRunsAtOnce) {
    Lines calls;
    auto profile = std::make_shared<PrefsData>();
    auto mirror = FbClientActions::OnCollectDailyRewardSuccess.Subscribe([&](const CollectRewardData& data) {
        calls.push_back("reward");
        // The inner raise finishes its handlers before it returns, so the profile is handled
        // before "reward done" and before the outer event's second handler.
        FbClientActions::OnDownloadUserData.Raise(data.userData);
        calls.push_back("reward done");
    });
    auto screen = FbClientActions::OnCollectDailyRewardSuccess.Subscribe(
        [&](const CollectRewardData&) { calls.push_back("screen"); });
    auto install = FbClientActions::OnDownloadUserData.Subscribe([&](std::shared_ptr<PrefsData> p) {
        // Comparing pointers shows that the record travels through both events as one shared
        // object.
        calls.push_back(p == profile ? "profile (same object)" : "profile (other)");
    });
    FbClientActions::OnCollectDailyRewardSuccess.Raise(CollectRewardData{profile, Reward{}});
    EXPECT_EQ(calls, (Lines{"reward", "profile (same object)", "reward done", "screen"}));
}

TEST_F(FbClientActionsTest, AResetDropsEveryHandler) {
    int heard = 0;
    auto a = FbClientActions::OnDownloadUserData.Subscribe([&](std::shared_ptr<PrefsData>) { ++heard; });
    auto b = FbClientActions::OnReceiveRewardsSuccess.Subscribe([&](const RewardsReturnData&) { ++heard; });
    auto c = FbClientActions::OnEnterJumpEventSuccess.Subscribe([&] { ++heard; });
    EXPECT_TRUE(FbClientActions::OnDownloadUserData.HasSubscribers());

    // Every engine starts with an empty hub, so no test hears another's listeners.
    Restart();
    EXPECT_FALSE(FbClientActions::OnDownloadUserData.HasSubscribers());
    EXPECT_FALSE(FbClientActions::OnReceiveRewardsSuccess.HasSubscribers());
    // A null record is harmless here, since no handler is left to receive it.
    FbClientActions::OnDownloadUserData.Raise(nullptr);
    FbClientActions::OnReceiveRewardsSuccess.Raise(RewardsReturnData{});
    FbClientActions::OnEnterJumpEventSuccess.Raise();
    EXPECT_EQ(heard, 0);
    // The handle comes from before the restart, so there is no handler left for it to remove.
    a.Reset();  // an old subscription is harmless
}

}  // namespace
