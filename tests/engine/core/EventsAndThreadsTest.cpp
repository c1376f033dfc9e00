/*
 * Exercises the engine's ways of deferring and handing over work: events, the main-thread
 * dispatcher, tasks and executors. Handlers and continuations append lines to a list, so the tests
 * compare the order of calls as well as their number. Work from other threads goes into the
 * dispatcher's queue and runs when Step drains it, ahead of that frame's Update. ManualExecutor
 * gives the task tests the same delay without frames, as its queue runs when RunAll is called.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Executor.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Task.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Lines = std::vector<std::string>;

class EventsAndThreads : public testing_support::EngineTest {};

TEST_F(EventsAndThreads, RaiseWorksOnASnapshotInSubscriptionOrder) {
    Event<int> e;
    Lines calls;
    // Both handles are declared ahead of the first handler because it captures them by reference
    // and changes them during the raise.
    Subscription late;
    Subscription second;
    Journal journal;
    auto& ownerObject = GameObject::Create("owner");
    auto* owner = ownerObject.AddComponent<Recorder>(journal);

    auto first = e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // Subscribing during a raise affects later raises only.
        if (!late.active()) late = e.Subscribe([&](int) { calls.push_back("late"); });
        // Removing a later handler during the raise means it is not called.
        second.Reset();
        // Destroying an owner during the raise means its handler is not called.
        DestroyImmediate(&ownerObject);
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    auto owned = e.Subscribe(*owner, [&](int) { calls.push_back("owned"); });

    // Just one line results: the first handler removes the second, destroys the third one's owner
    // and adds a new handler that this raise does not reach.
    e.Raise(1);
    EXPECT_EQ(calls, (Lines{"first 1"}));
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (Lines{"first 2", "late"}));
    // The first and the late handler remain; the reset one and the one tied to the destroyed owner
    // are no longer counted.
    EXPECT_EQ(e.SubscriberCount(), 2u);

    {
        // A Subscription unsubscribes when it goes out of scope, so this handler is gone before
        // the next raise.
        Subscription scoped = e.Subscribe([&](int) { calls.push_back("scoped"); });
    }
    calls.clear();
    e.Raise(3);
    EXPECT_EQ(calls, (Lines{"first 3", "late"}));

    e.Clear();
    calls.clear();
    e.Raise(4);
    first.Reset();  // a subscription outliving Clear is harmless
    EXPECT_TRUE(calls.empty());
    Event<> empty;
    // Raising an event with no subscribers does nothing.
    empty.Raise();
}

TEST_F(EventsAndThreads, SyncEventAcceptsSubscribersFromOtherThreads) {
    SyncEvent<int> e;
    std::atomic<int> sum{0};
    // Sized in advance, so each thread assigns to its own element and the vector does not
    // reallocate under them.
    std::vector<Subscription> subs(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { subs[i] = e.Subscribe([&](int v) { sum += v; }); });
    // Joining first ensures that all eight handlers are in place; each then adds 2, giving 16.
    for (auto& t : threads) t.join();
    e.Raise(2);
    EXPECT_EQ(sum.load(), 16);
}

TEST_F(EventsAndThreads, DispatcherRunsQueuedActionsNextDrainAndPostsDuringADrainNextFrame) {
    Lines order;
    std::thread worker([&] {
        MainThreadDispatcher::Enqueue([&] {
            order.push_back("from worker");
            MainThreadDispatcher::Enqueue([&] { order.push_back("posted while draining"); });
        });
    });
    // After the join the action is certainly queued, so an empty list shows that it waits for a
    // drain.
    worker.join();
    EXPECT_TRUE(order.empty()) << "never inline";
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 1u);

    struct Updater : Behaviour {
        Lines* order;
        explicit Updater(Lines* o) : order(o) {}
        void Update() override { order->push_back("update"); }
    };
    GameObject::Create("u").AddComponent<Updater>(&order);
    Step();  // the drain comes before Start and Update
    // The action posted during the drain is missing here; running it in the same drain would let a
    // self-posting action hold up the frame forever.
    EXPECT_EQ(order, (Lines{"from worker", "update"}));
    Step();
    EXPECT_EQ(order, (Lines{"from worker", "update", "posted while draining", "update"}));
}

TEST_F(EventsAndThreads, TasksEndOnceAndContinueOnTheirExecutor) {
    ManualExecutor worker;
    Lines seen;
    Task<std::string> ok, faulted, canceled;
    for (auto* t : {&ok, &faulted, &canceled}) {
        t->ContinueWith(
            [&seen](const Task<std::string>& done) {
                switch (done.status()) {
                    case TaskStatus::RanToCompletion: seen.push_back("result " + done.Result()); break;
                    case TaskStatus::Faulted: seen.push_back("fault " + done.Error()); break;
                    case TaskStatus::Canceled: seen.push_back("canceled"); break;
                    default: break;
                }
            },
            worker);
    }
    // The tasks end in a different order from their declaration, and the continuations later run
    // in the order of ending.
    EXPECT_TRUE(canceled.TrySetCanceled());
    EXPECT_TRUE(faulted.TrySetFaulted("task faulted"));
    EXPECT_TRUE(ok.TrySetResult("{}"));
    // The first outcome stands: a later attempt returns false and the result is still delivered
    // below.
    EXPECT_FALSE(ok.TrySetFaulted("late"));
    EXPECT_TRUE(seen.empty()) << "continuations wait for their executor";
    EXPECT_EQ(worker.RunAll(), 3u);
    EXPECT_EQ(seen, (Lines{"canceled", "fault task faulted", "result {}"}));

    // Then also works on a task that has already ended; its own result is the length of the
    // two-character string.
    auto length = ok.Then([](const std::string& s) { return s.size(); }, worker);
    worker.RunAll();
    EXPECT_EQ(length.Result(), 2u);

    // A task that never ends, with a continuation waiting on it, is freed with its last
    // handle (the leak checker fails this test otherwise).
    Task<std::string> never;
    never.ContinueWith([&seen](const Task<std::string>&) { seen.push_back("never"); }, worker);
}

TEST_F(EventsAndThreads, ThreadPoolCompletionsComeBackThroughTheDispatcher) {
    MainThreadExecutor main;
    Task<int> t;
    int result = 0;
    t.ContinueWith([&](const Task<int>& done) { result = done.Result(); }, main);
    {
        ThreadPoolExecutor pool(2);
        // The lambda holds a copy of the handle, and both copies refer to the same task, so ending
        // it here triggers the continuation registered outside.
        pool.Post([t]() mutable { t.TrySetResult(5); });
    }  // joins
    // The task has ended, but its continuation is only queued for the main thread until the next
    // step drains it.
    EXPECT_EQ(result, 0);
    Step();
    EXPECT_EQ(result, 5);
}
