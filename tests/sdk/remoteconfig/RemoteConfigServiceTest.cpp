/*
 * Takes the config client through its stages: defaults are set, a fetch brings the backend's
 * values in, and a separate activation makes them readable. Calls return tasks that finish while
 * frames are stepped, so each test starts a call, steps, and then looks at the task and at the
 * values. Failures are scripted ahead of the fetches that meet them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Executor.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace std::chrono_literals;
using sdk::ScriptStep;
using sdk::remoteconfig::FirebaseRemoteConfig;
using sdk::remoteconfig::ValueSource;

class RemoteConfigServiceTest : public testing_support::EngineTest {};

TEST_F(RemoteConfigServiceTest, DefaultsFetchAndActivateEndOnLaterFramesOffTheMainThread) {
    auto& rc = FirebaseRemoteConfig::DefaultInstance();
    // The backend's value for "a" differs from the default set next, so every later reading shows
    // which stage is in force.
    rc.SetRemoteValues({{"a", "remote"}});
    auto set = rc.SetDefaultsAsync({{"a", std::string("default")}, {"b", std::int64_t{1}}});
    EXPECT_FALSE(set.IsCompleted()) << "never inside the call";
    EXPECT_EQ(rc.GetValue("a").StringValue(), "default");
    EXPECT_EQ(rc.GetValue("b").StringValue(), "1");
    EXPECT_TRUE(rc.GetValue("b").BooleanValue());
    EXPECT_EQ(rc.GetValue("missing").source, ValueSource::Static);

    std::thread::id finishedOn;
    // An inline executor runs the continuation on the thread that completes the fetch, so the
    // recorded id tells where the work ended.
    engine::InlineExecutor inlineExecutor;
    auto fetch = rc.FetchAsync(12h);
    fetch.ContinueWith([&](const auto&) { finishedOn = std::this_thread::get_id(); }, inlineExecutor);
    Step();
    EXPECT_TRUE(set.IsCompletedSuccessfully());
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_NE(finishedOn, std::this_thread::get_id());
    EXPECT_EQ(rc.GetValue("a").StringValue(), "default") << "fetched is not active";

    auto activate = rc.ActivateAsync();
    Step();
    ASSERT_TRUE(activate.IsCompletedSuccessfully());
    EXPECT_TRUE(activate.Result());
    EXPECT_EQ(rc.GetValue("a").StringValue(), "remote");
    EXPECT_EQ(rc.GetValue("a").source, ValueSource::Remote);
    EXPECT_EQ(rc.lastCacheExpiration(), std::chrono::seconds(12h));
}

TEST_F(RemoteConfigServiceTest, ScriptedFaultsCancelsDelaysAndTheFetchCache) {
    auto& rc = FirebaseRemoteConfig::DefaultInstance();
    rc.SetRemoteValues({{"a", "v1"}});
    // Scripted steps are used up in call order: the first fetch is refused, the second is
    // cancelled half a second later.
    rc.fetch().Push(ScriptStep::Refuse());
    rc.fetch().Push(ScriptStep::Cancel().After(0.5));
    auto refused = rc.FetchAsync(12h);
    auto canceled = rc.FetchAsync(12h);
    Step();
    EXPECT_TRUE(refused.IsFaulted());
    EXPECT_FALSE(canceled.IsCompleted());
    // At 60 frames a second the delay of 0.5 lasts 30 frames, so 40 more are enough.
    Step(40);
    EXPECT_TRUE(canceled.IsCanceled());

    // A good fetch, then one within the cache time: the backend's newer value stays away.
    auto first = rc.FetchAsync(12h);
    Step();
    rc.SetRemoteValues({{"a", "v2"}});
    auto second = rc.FetchAsync(12h);
    Step();
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    rc.ActivateAsync();
    Step();
    EXPECT_EQ(rc.GetValue("a").StringValue(), "v1");
    // Every call counts: the refused one, the cancelled one, the good one and the one answered
    // from the cache.
    EXPECT_EQ(rc.fetchCalls(), 4);
}

TEST_F(RemoteConfigServiceTest, BooleanReadings) {
    // Letter case does not matter, and numbers are not read as zero or non-zero: "2" is false.
    const std::pair<std::string, bool> cases[] = {
        {"1", true},  {"true", true},   {"TRUE", true}, {"yes", true}, {"on", true},
        {"0", false}, {"false", false}, {"", false},    {"2", false},  {"nope", false}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ((sdk::remoteconfig::ConfigValue{text, ValueSource::Remote}.BooleanValue()), expected)
            << text;
    }
}

}  // namespace
