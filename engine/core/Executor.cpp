/*
 * Holds work in first-in, first-out queues that worker threads or a manual caller drain, or passes
 * it on to the main thread's dispatcher. In both queues an item is taken out under the mutex but
 * called after its release, so running work can post more to the same executor without deadlock.
 */
#include "engine/core/Executor.h"

#include "engine/core/MainThreadDispatcher.h"

namespace engine {

ThreadPoolExecutor::ThreadPoolExecutor(unsigned threads) {
    // Without a worker nothing would ever take work from the queue.
    if (threads == 0) threads = 1;
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

ThreadPoolExecutor::~ThreadPoolExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void ThreadPoolExecutor::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void ThreadPoolExecutor::Run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // The wait ends on work or on stopping, so an empty queue here means stopping. With
            // three items left at shutdown, all three still run before the workers exit.
            if (queue_.empty()) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
    }
}

void ManualExecutor::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

bool ManualExecutor::RunOne() {
    std::function<void()> work;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return false;
        work = std::move(queue_.front());
        queue_.pop_front();
    }
    work();
    return true;
}

std::size_t ManualExecutor::RunAll() {
    std::size_t n = 0;
    while (RunOne()) ++n;
    return n;
}

std::size_t ManualExecutor::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadExecutor::Post(std::function<void()> work) { MainThreadDispatcher::Enqueue(std::move(work)); }

}  // namespace engine
