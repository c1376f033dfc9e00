/*
 * Keeps one installed queue for the process and passes actions through it to whoever calls Drain.
 * Callers copy the shared pointer under installMutex, so a queue stays alive while they use it
 * even if another is installed meanwhile.
 */
#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/GuardedCall.h"

namespace engine {
namespace {
std::mutex installMutex;
std::shared_ptr<MainThreadDispatcher::Queue> installed;

std::shared_ptr<MainThreadDispatcher::Queue> Current() {
    std::lock_guard lock(installMutex);
    return installed;
}
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    auto queue = Current();
    if (!queue || !action) return;
    std::lock_guard lock(queue->mutex);
    queue->actions.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::PendingCount() {
    auto queue = Current();
    if (!queue) return 0;
    std::lock_guard lock(queue->mutex);
    return queue->actions.size();
}

void MainThreadDispatcher::Install(std::shared_ptr<Queue> queue) {
    std::lock_guard lock(installMutex);
    installed = std::move(queue);
}

void MainThreadDispatcher::Drain(Queue& queue) {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(queue.mutex);
        // Swapping lets the actions run without the lock; an action that calls Enqueue would
        // otherwise deadlock on it.
        batch.swap(queue.actions);
    }
    for (auto& action : batch) CallGuarded("a main-thread action", action);
}

}  // namespace engine
