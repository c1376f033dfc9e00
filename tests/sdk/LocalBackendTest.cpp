/*
 * Checks how the local backend answers calls: from fixtures or rules, held, delayed, or started on
 * another thread. A call waits in the backend until a frame lets it answer, and its task ends only
 * when the worker executor runs the completion. The rig's manual executor leaves that second half
 * to the test, so the state between the two can be examined. Rules, fixtures and the call log live
 * in the rig's backend, which is built anew for each test.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/sdk/LocalBackendRig.h"
#include "tests/support/EngineTest.h"

namespace {

using sdk::backend::CallableResult;
using sdk::backend::CallableTask;
using sdk::backend::LocalBackend;

class LocalBackendTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The rig attaches its backend to the engine, so the base SetUp has to come first. It also
        // installs its client as the default one.
        rig = std::make_unique<testing_support::LocalBackendRig>(engine());
    }
    void TearDown() override { rig.reset(); }

    // Leaving out the payload sends no data at all, which the backend tells apart from empty text.
    CallableTask Call(const std::string& name, std::optional<std::string> payload = std::nullopt) {
        return rig->client->GetHttpsCallable(name).CallAsync(std::move(payload));
    }
    // One frame lets the backend answer; the manual executor then runs the worker side.
    void Answer() {
        // The step must come first: until the backend has answered, the executor has nothing to
        // run.
        Step();
        rig->workers->RunAll();
    }

    std::unique_ptr<testing_support::LocalBackendRig> rig;
};

TEST_F(LocalBackendTest, KnowsExactlyTheGamesFunctionsEachWithAShippedFixture) {
    const auto& names = LocalBackend::FunctionNames();
    EXPECT_EQ(names.size(), 43u);
    // The set drops duplicates, so 43 here means 43 distinct names. With 43 fixtures and one found
    // for every name, the two lists match exactly.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 43u);
    const auto& fixtures = sdk::backend::ShippedFixtures();
    EXPECT_EQ(fixtures.size(), 43u);
    for (const auto& name : names) {
        auto it = fixtures.find(name);
        ASSERT_NE(it, fixtures.end()) << name;
        const std::string& text = it->second;
        // Every fixture that looks like JSON must be JSON.
        if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
            // accept returns false on bad input and does not throw. Plain-text answers such as ok
            // never get here.
            EXPECT_TRUE(nlohmann::json::accept(text)) << name;
        }
    }
    EXPECT_TRUE(LocalBackend::IsKnownFunction("ClaimAdStreakReward"));
    // Names match in full and by case: an added prefix or a lower-case spelling makes a name
    // unknown.
    EXPECT_FALSE(LocalBackend::IsKnownFunction("OnClaimAdStreakReward"));
    EXPECT_FALSE(LocalBackend::IsKnownFunction("onplayerloginv3"));
}

TEST_F(LocalBackendTest, AnswersOnALaterFrameOnTheWorkerNeverInline) {
    auto task = Call("OnSetPlayerName", std::string("Ann"));
    EXPECT_FALSE(task.IsCompleted());
    // Nothing has reached the executor yet, so even running it now could not end the task.
    EXPECT_EQ(rig->workers->pending(), 0u);
    EXPECT_EQ(rig->backend->PendingCount(), 1u);

    Step();  // the backend answers at the start of the next frame, handing the end to a worker
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(rig->workers->pending(), 1u);

    rig->workers->RunAll();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().data, std::optional<std::string>("ok"));
    EXPECT_EQ(rig->backend->PendingCount(), 0u);
}

TEST_F(LocalBackendTest, UnknownNamesFaultAndAreLogged) {
    auto task = Call("OnPlayerLoginV2", std::string("x"));
    Answer();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_NE(task.Error().find("OnPlayerLoginV2"), std::string::npos);
    ASSERT_EQ(rig->backend->CallCount(), 1u);
    EXPECT_EQ(rig->backend->Calls()[0].name, "OnPlayerLoginV2");
    // Setting a rule or a fixture for an unknown name throws at once, so a misspelt name cannot
    // sit there unused. Calling one only faults its task, and the call is still logged.
    EXPECT_THROW(rig->backend->On("OnPlayerLoginV2"), std::invalid_argument);
    EXPECT_THROW(rig->backend->SetFixture("Nope", "{}"), std::invalid_argument);
}

TEST_F(LocalBackendTest, EachKindOfAnswerEndsTheTaskAsItSays) {
    // The rule sets up the answer; status and data are how the task must end. For a completed task
    // nullopt means no data, and for the others data is not looked at.
    struct Case {
        const char* label;
        std::function<void(LocalBackend::Rule&)> rule;
        engine::TaskStatus status;
        std::optional<std::string> data;
    };
    const std::vector<Case> cases = {
        {"reply", [](auto& r) { r.Reply(R"({"soft":1})"); }, engine::TaskStatus::RanToCompletion,
         std::string(R"({"soft":1})")},
        {"raw text", [](auto& r) { r.Raw("<html>oops"); }, engine::TaskStatus::RanToCompletion,
         std::string("<html>oops")},
        {"empty text", [](auto& r) { r.Reply(""); }, engine::TaskStatus::RanToCompletion, std::string()},
        {"no data", [](auto& r) { r.NoData(); }, engine::TaskStatus::RanToCompletion, std::nullopt},
        {"fault", [](auto& r) { r.Fault("INTERNAL: boom"); }, engine::TaskStatus::Faulted, std::nullopt},
        {"cancel", [](auto& r) { r.Cancel(); }, engine::TaskStatus::Canceled, std::nullopt},
        {"computed",
         [](auto& r) {
             // The function gets the payload of the call, here "in", and so answers "echo in";
             // value_or covers a call made without one.
             r.Answer(
                 [](const auto& p) { return sdk::backend::LocalAnswer::Reply("echo " + p.value_or("-")); });
         },
         engine::TaskStatus::RanToCompletion, std::string("echo in")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts without rules, so its answer cannot come from an earlier one.
        rig->backend->ClearRules();
        c.rule(rig->backend->On("OnJoinDivision"));
        auto task = Call("OnJoinDivision", std::string("in"));
        Answer();
        ASSERT_EQ(task.status(), c.status);
        // Result is read only from a completed task and Error only from a faulted one.
        if (c.status == engine::TaskStatus::RanToCompletion) {
            EXPECT_EQ(task.Result().data, c.data);
        }
        if (c.status == engine::TaskStatus::Faulted) {
            EXPECT_EQ(task.Error(), "INTERNAL: boom");
        }
    }
}

TEST_F(LocalBackendTest, LogsEveryCallWithItsPayloadAndTellsNoDataFromEmptyText) {
    Call("OnLostMatchV2");
    Call("OnSetPlayerName", std::string());
    Call("OnOpenLootboxV2", std::string("2"));
    // No frame has passed, so calls are logged when they are made and not when they are answered.
    auto calls = rig->backend->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "OnLostMatchV2");
    EXPECT_FALSE(calls[0].payload.has_value());
    EXPECT_EQ(calls[1].payload, std::optional<std::string>(""));
    EXPECT_EQ(calls[2].payload, std::optional<std::string>("2"));
    // Ids grow in call order.
    EXPECT_LT(calls[0].id, calls[1].id);
    EXPECT_EQ(rig->backend->CallsTo("OnOpenLootboxV2").size(), 1u);
    rig->backend->ClearCalls();
    EXPECT_EQ(rig->backend->CallCount(), 0u);
}

TEST_F(LocalBackendTest, OnceRulesGoFirstInOrderThenTheNewestStandingRuleThenTheFixture) {
    auto& b = *rig->backend;
    b.On("EnterChampionship").Reply("standing-old");
    b.On("EnterChampionship").Reply("standing-new");
    b.On("EnterChampionship").Reply("first").Once();
    b.On("EnterChampionship").Reply("second").Once();
    std::vector<CallableTask> tasks;
    // The first two calls use up the two once rules in the order they were added. The other two
    // fall to the standing rules, where the newer one wins over the older.
    for (int i = 0; i < 4; ++i) tasks.push_back(Call("EnterChampionship", std::string("0")));
    // The rules go before any call is answered, yet the first four keep their answers: a rule is
    // picked when the call is made. The fifth call finds none and gets the fixture, "true".
    b.ClearRules();
    tasks.push_back(Call("EnterChampionship", std::string("0")));
    Answer();
    std::vector<std::string> got;
    for (auto& t : tasks) got.push_back(t.Result().data.value_or("<none>"));
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second", "standing-new", "standing-new", "true"}));
}

TEST_F(LocalBackendTest, HeldCallsWaitForReleaseAndCanBeReleasedInAnyOrder) {
    // Once ties each rule to a single call, so the first call gets A and the second B although
    // both name the same function.
    rig->backend->On("OnFinishMatchV2").Reply("A").Hold().Once();
    rig->backend->On("OnFinishMatchV2").Reply("B").Hold().Once();
    auto a = Call("OnFinishMatchV2", std::string("{}"));
    auto b = Call("OnFinishMatchV2", std::string("{}"));
    auto ids = rig->backend->Calls();
    // Two full rounds show that a held call does not simply answer a frame late.
    Answer();
    Answer();
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_FALSE(b.IsCompleted());
    EXPECT_EQ(rig->backend->HeldCount(), 2u);

    EXPECT_TRUE(rig->backend->Release(ids[1].id));
    // A call can be released once; a second try returns false.
    EXPECT_FALSE(rig->backend->Release(ids[1].id));
    EXPECT_FALSE(b.IsCompleted()) << "a release answers at the next frame, not inline";
    Answer();
    EXPECT_TRUE(b.IsCompleted());
    EXPECT_FALSE(a.IsCompleted());

    // The result is the number of calls released. The second call has already gone, so only the
    // first is left.
    EXPECT_EQ(rig->backend->ReleaseAll("OnFinishMatchV2"), 1);
    Answer();
    EXPECT_EQ(a.Result().data, std::optional<std::string>("A"));
}

TEST_F(LocalBackendTest, DelayedCallsAnswerAfterTheirRealTime) {
    rig->backend->On("OnGetBotInfoV5").Delay(1.0);
    engine::Time::SetTimeScale(0.0f);  // the backend keeps real time, not game time
    auto task = Call("OnGetBotInfoV5", std::string("{}"));
    Answer();  // seen: due one second from now
    // With frames of a sixtieth of a second, one second is 60 frames: 58 after the first are too
    // few and 61 are enough. The margin keeps rounding from deciding the outcome.
    for (int i = 0; i < 58; ++i) Answer();
    EXPECT_FALSE(task.IsCompleted());
    for (int i = 0; i < 3; ++i) Answer();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(LocalBackendTest, FixturesCanBeReplacedOneByOneOrFromAFolder) {
    rig->backend->SetFixture("OnSetCurrentPreset", "2");
    testing_support::TempDir dir;
    // The file name without its extension names the function. The line break at the end is dropped
    // on loading, as the answer "FALSE" below shows.
    std::ofstream(dir.path() / "OnEnterJumpEvent.txt") << "FALSE\n";
    std::ofstream(dir.path() / "OnGetGlobalRanks.json") << R"({"users":[]})";
    std::ofstream(dir.path() / "NotAFunction.json") << "{}";
    std::ofstream(dir.path() / "notes.md") << "ignored";
    // The capture has to exist before the load to catch the error it logs.
    engine::LogCapture log;
    // Only the two files named after known functions count. The unknown JSON file is reported and
    // passed over.
    EXPECT_EQ(rig->backend->LoadFixtureFolder(dir.path()), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NotAFunction.json"));
    // A folder that does not exist loads nothing and does not throw.
    EXPECT_EQ(rig->backend->LoadFixtureFolder(dir.path() / "missing"), 0);

    auto preset = Call("OnSetCurrentPreset", std::string("2"));
    auto jump = Call("OnEnterJumpEvent");
    auto ranks = Call("OnGetGlobalRanks");
    Answer();
    EXPECT_EQ(preset.Result().data, std::optional<std::string>("2"));
    EXPECT_EQ(jump.Result().data, std::optional<std::string>("FALSE"));
    EXPECT_EQ(ranks.Result().data, std::optional<std::string>(R"({"users":[]})"));
}

TEST_F(LocalBackendTest, CallsFromAnotherThreadAreAnsweredLikeAnyOther) {
    // The sign-in starts its profile call from the thread its own sign-in completed on.
    CallableTask task;
    std::thread caller([&] { task = Call("OnPlayerLoginV3", std::string("enc")); });
    // Joining before the task is read means the other thread has finished writing it.
    caller.join();
    Answer();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(nlohmann::json::accept(*task.Result().data));
}

// The product path: a real thread pool ends the calls off the main thread.
TEST_F(LocalBackendTest, WithAThreadPoolContinuationsRunOnAWorkerThread) {
    auto pool = std::make_shared<engine::ThreadPoolExecutor>(2);
    auto client = std::make_shared<sdk::backend::FunctionsClient>(rig->backend, pool);
    // The mutex guards done and threads, which the continuations change on the pool's threads.
    // They hold references to these locals, so the test must not leave before all eight have run.
    std::mutex m;
    std::condition_variable cv;
    int done = 0;
    std::set<std::thread::id> threads;
    for (int i = 0; i < 8; ++i) {
        client->GetHttpsCallable("OnJoinDivision")
            .CallAsync(std::string("n"))
            .ContinueWith(
                [&](const CallableTask& t) {
                    std::lock_guard lock(m);
                    EXPECT_TRUE(t.IsCompletedSuccessfully());
                    threads.insert(std::this_thread::get_id());
                    ++done;
                    cv.notify_all();
                },
                client->workers());
    }
    // One step answers all eight calls; the pool then ends them by itself, with no RunAll.
    Step();
    std::unique_lock lock(m);
    // The condition is tested before waiting, so continuations that finished earlier are not
    // missed.
    cv.wait(lock, [&] { return done == 8; });
    // The main thread's id is absent, so no continuation ran inline. The lock is still held while
    // the set is read.
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST_F(LocalBackendTest, TheDefaultClientIsTheEmbeddedLocalBackend) {
    // Clears the default that the rig installed, so the next request has to make one.
    sdk::backend::Functions::SetDefaultInstance(nullptr);
    auto client = sdk::backend::Functions::DefaultInstance();
    ASSERT_TRUE(client);
    // A second request gives the same client, so state kept in its backend carries over between
    // callers.
    EXPECT_EQ(client, sdk::backend::Functions::DefaultInstance());
    // The cast gives null if the transport is of another type, which the next check turns into a
    // failure.
    auto* backend = dynamic_cast<LocalBackend*>(client->transport().get());
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->Fixture("OnPlayerLoginV3").has_value());
}

}  // namespace
