#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

// Runs actions queued from any thread on the main thread, in the order queued. Each
// frame it runs what was queued before the drain began; an action queued while
// draining runs next frame. Nothing ever runs inline from Enqueue.
class MainThreadDispatcher {
public:
    // Safe from any thread. Dropped, with no effect, when no engine is running.
    static void Enqueue(std::function<void()> action);
    static std::size_t PendingCount();

    struct Queue {
        std::mutex mutex;
        std::deque<std::function<void()>> actions;
    };
    // Engine use: install this engine's queue and drain it once per frame.
    static void Install(std::shared_ptr<Queue> queue);
    static void Drain(Queue& queue);
};

}  // namespace engine
