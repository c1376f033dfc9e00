// A SyncEvent takes subscribers from any thread and may be raised on one thread while
// another unsubscribes: once the unsubscribe has returned, the handler never runs again.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Event.h"

using engine::Subscription;
using engine::SyncEvent;

namespace {

constexpr int kRounds = 200;

enum class Removal { Reset, Destruction, Clear };

void PrintTo(Removal r, std::ostream* os) {
    *os << (r == Removal::Reset ? "Reset" : r == Removal::Destruction ? "Destruction" : "Clear");
}

class SyncEventThreads : public ::testing::TestWithParam<Removal> {};

TEST_P(SyncEventThreads, AHandlerNeverRunsOnceItsRemovalHasReturned) {
    SyncEvent<> event;
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop.load()) event.Raise();
    });
    for (int round = 0; round < kRounds; ++round) {
        // Written by the handler without a lock: a call overlapping the read below is a data
        // race (ThreadSanitizer), a call after the free a use after free (AddressSanitizer).
        auto calls = std::make_unique<int>(0);
        auto removed = std::make_shared<std::atomic<bool>>(false);
        auto lateCalls = std::make_shared<std::atomic<int>>(0);
        auto ran = std::make_shared<std::atomic<bool>>(false);
        std::optional<Subscription> subscription =
            event.Subscribe([calls = calls.get(), removed, lateCalls, ran] {
                ++*calls;
                if (removed->load()) ++*lateCalls;
                ran->store(true);
            });
        // The raiser calls it now and then: remove it while it may well be running.
        while (!ran->load()) std::this_thread::yield();
        switch (GetParam()) {
            case Removal::Reset:
                subscription->Reset();
                break;
            case Removal::Destruction:
                subscription.reset();
                break;
            case Removal::Clear:
                event.Clear();
                break;
        }
        removed->store(true);
        const int seen = *calls;
        calls.reset();
        ASSERT_GE(seen, 1);
        ASSERT_EQ(lateCalls->load(), 0) << "round " << round;
    }
    stop = true;
    raiser.join();
}

INSTANTIATE_TEST_SUITE_P(Removals, SyncEventThreads,
                         ::testing::Values(Removal::Reset, Removal::Destruction, Removal::Clear),
                         [](const ::testing::TestParamInfo<Removal>& info) {
                             switch (info.param) {
                                 case Removal::Reset:
                                     return std::string("Reset");
                                 case Removal::Destruction:
                                     return std::string("Destruction");
                                 case Removal::Clear:
                                     return std::string("Clear");
                             }
                             return std::string("Unknown");
                         });

// Removing a handler from inside itself, or from a handler further down the same thread's
// stack, does not wait for the call in progress there: it could never end.
TEST(SyncEventReentryThreads, AHandlerRunningOnTheRemovingThreadIsNotWaitedFor) {
    SyncEvent<int> outer;
    SyncEvent<> inner;
    int outerCalls = 0;
    int innerCalls = 0;
    Subscription outerSub;
    Subscription innerSub;
    outerSub = outer.Subscribe([&](int) {
        ++outerCalls;
        inner.Raise();
    });
    innerSub = inner.Subscribe([&] {
        ++innerCalls;
        outerSub.Reset();  // running further up this thread's stack
        innerSub.Reset();  // running right here
    });
    std::thread worker([&] {
        outer.Raise(1);
        outer.Raise(2);
    });
    worker.join();
    EXPECT_EQ(outerCalls, 1);
    EXPECT_EQ(innerCalls, 1);
    EXPECT_FALSE(outer.HasSubscribers());
    EXPECT_FALSE(inner.HasSubscribers());
}

}  // namespace
