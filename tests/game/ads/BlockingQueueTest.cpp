// The blocking queue between threads. Suites named "...Threads" run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/mediation/BlockingQueue.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Networking::BlockingQueue;
using QEL::Networking::ManualResetEvent;
using QEL::Networking::ObjectDisposedError;

// Enqueue({p, i}) fills the fields by position, so their order matters: producer is an index into
// the consumer's table, sequence the producer's own count from 0.
struct Message {
    int producer;
    int sequence;
};

struct ProducersCase {
    const char* name;
    int producers;
    int each;
};
void PrintTo(const ProducersCase& c, std::ostream* os) { *os << c.name; }
class BlockingQueueProducersThreads : public ::testing::TestWithParam<ProducersCase> {};

// Producers on their own threads while the consumer drains without waiting, as the module's
// frame does: every element arrives once, each producer's in its order.
TEST_P(BlockingQueueProducersThreads, EveryElementArrivesOnceInEachProducersOrder) {
    const ProducersCase& c = GetParam();
    BlockingQueue<Message> queue;
    std::vector<std::thread> producers;
    // p and each are copied into the thread's lambda, because p changes while the earlier threads
    // still run; only the queue is shared.
    for (int p = 0; p < c.producers; ++p)
        producers.emplace_back([&queue, p, each = c.each] {
            for (int i = 0; i < each; ++i) queue.Enqueue({p, i});
        });
    std::vector<int> next(c.producers, 0);
    int received = 0;
    // An empty queue may only mean that the producers are behind, so the count ends the loop: 4
    // producers of 1000 make it wait for 4000.
    while (received < c.producers * c.each) {
        while (auto m = queue.DequeueNonBlocking()) {
            // next holds the sequence due from each producer. After 0 and 1 it is 2, so a repeated
            // 1 or an early 3 fails. How the producers interleave is left open.
            ASSERT_EQ(m->sequence, next[m->producer]) << "producer " << m->producer;
            ++next[m->producer];
            ++received;
        }
        std::this_thread::yield();
    }
    // Joined first, since only then can no Enqueue still be running and an empty queue prove that
    // nothing extra was sent.
    for (auto& t : producers) t.join();
    EXPECT_FALSE(queue.DequeueNonBlocking());
    for (int n : next) EXPECT_EQ(n, c.each);
}

INSTANTIATE_TEST_SUITE_P(Table, BlockingQueueProducersThreads,
                         ::testing::Values(ProducersCase{"one producer", 1, 2000},
                                           ProducersCase{"four producers", 4, 1000},
                                           ProducersCase{"sixteen producers", 16, 200}),
                         testing_support::CaseName{});

class BlockingQueueThreads : public ::testing::Test {};

TEST_F(BlockingQueueThreads, ADrainTakesWhatCameBeforeItInOrder) {
    BlockingQueue<std::function<void()>> queue;
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) queue.Enqueue([&ran, i] { ran.push_back(i); });
    while (auto action = queue.DequeueNonBlocking()) (*action)();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(BlockingQueueThreads, BlockingTakesGetWhatAnotherThreadPutsIn) {
    BlockingQueue<int> queue;
    std::atomic<int> taken{0};
    std::thread consumer([&] {
        auto a = queue.Dequeue();
        auto b = queue.Dequeue(60'000);
        // An empty take counts -100, so 42 needs both elements: losing the first gives -78, losing
        // the second -80.
        taken = (a ? *a : -100) + (b ? *b : -100);
    });
    // The consumer may be waiting already or not yet started here; the sum must be the same either
    // way.
    queue.Enqueue(20);
    queue.Enqueue(22);
    consumer.join();
    EXPECT_EQ(taken.load(), 42);
}

TEST_F(BlockingQueueThreads, ATimedTakeOnAnEmptyQueueComesBackEmpty) {
    BlockingQueue<int> queue;
    EXPECT_FALSE(queue.Dequeue(1));
    EXPECT_FALSE(queue.Dequeue(0));
    queue.Enqueue(7);
    EXPECT_EQ(queue.Dequeue(1), 7) << "an element already there is taken without waiting";
}

TEST_F(BlockingQueueThreads, TheShutdownEventReleasesBlockedTakersEmptyHanded) {
    BlockingQueue<int> queue;
    auto shutdown = std::make_shared<ManualResetEvent>();
    queue.SetShutdownWaitHandle(shutdown);
    std::atomic<int> empty{0};
    std::vector<std::thread> takers;
    takers.emplace_back([&] { empty += queue.Dequeue() ? 0 : 1; });
    // With so long a limit, an empty result here is meant to come from the event and not from time
    // running out.
    takers.emplace_back([&] { empty += queue.Dequeue(600'000) ? 0 : 1; });
    // A manual-reset event stays set after it releases a waiter, so one Set frees both takers and
    // still holds for the takes below.
    shutdown->Set();
    for (auto& t : takers) t.join();
    EXPECT_EQ(empty.load(), 2);
    EXPECT_FALSE(queue.Dequeue()) << "while it stays set, a take never waits";
    queue.Enqueue(3);
    EXPECT_EQ(queue.Dequeue(), 3) << "an element is still taken first";
}

TEST_F(BlockingQueueThreads, ClosingMidTakeWakesTheTakerWithTheDisposedError) {
    BlockingQueue<int> queue;
    std::atomic<bool> disposed{false};
    std::thread taker([&] {
        // Caught inside the thread, because an exception that leaves a thread's function ends the
        // process.
        try {
            (void)queue.Dequeue();
        } catch (const ObjectDisposedError& e) {
            disposed = e.objectName() == "MessageQueue.waitHandle";
        }
    });
    queue.Close();
    taker.join();
    EXPECT_TRUE(disposed.load());
}

TEST(BlockingQueueTest, AClosedQueueRefusesEveryCall) {
    BlockingQueue<int> queue;
    // One element stays queued, so the refusals below come from the closing and not from
    // emptiness.
    queue.Enqueue(1);
    queue.Close();
    EXPECT_TRUE(queue.disposed());
    EXPECT_THROW(queue.Enqueue(2), ObjectDisposedError);
    EXPECT_THROW((void)queue.DequeueNonBlocking(), ObjectDisposedError);
    EXPECT_THROW((void)queue.Dequeue(), ObjectDisposedError);
    EXPECT_THROW((void)queue.Dequeue(10), ObjectDisposedError);
}

TEST(BlockingQueueTest, AnEmptyElementIsRefused) {
    BlockingQueue<std::function<void()>> actions;
    EXPECT_THROW(actions.Enqueue(nullptr), std::invalid_argument);
    BlockingQueue<std::shared_ptr<int>> pointers;
    EXPECT_THROW(pointers.Enqueue(nullptr), std::invalid_argument);
    // A refused element leaves no trace in the count, so the check has to come before anything is
    // stored.
    EXPECT_EQ(actions.Count(), 0u);
    EXPECT_EQ(&actions.GetForNewPeer(), &actions);
}

}  // namespace
