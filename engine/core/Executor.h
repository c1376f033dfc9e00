#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Executor {
public:
    virtual ~Executor() = default;
    virtual void Post(std::function<void()> work) = 0;
};

// Worker threads; the destructor finishes queued work and joins.
class ThreadPoolExecutor final : public Executor {
public:
    explicit ThreadPoolExecutor(unsigned threads = 2);
    ~ThreadPoolExecutor() override;
    void Post(std::function<void()> work) override;

private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Runs nothing until told: tests decide when "worker" code runs.
class ManualExecutor final : public Executor {
public:
    void Post(std::function<void()> work) override;
    // Runs the oldest queued item; false when there was none.
    bool RunOne();
    // Runs until the queue is empty, including work queued meanwhile. Returns the count.
    std::size_t RunAll();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

// Posts to the main thread through the dispatcher.
class MainThreadExecutor final : public Executor {
public:
    void Post(std::function<void()> work) override;
};

// Runs at once on the posting thread.
class InlineExecutor final : public Executor {
public:
    void Post(std::function<void()> work) override { work(); }
};

}  // namespace engine
