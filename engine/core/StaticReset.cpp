/*
 * Keeps a process-wide list of reset functions and runs them in registration order.
 */
#include "engine/core/StaticReset.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::function<void()>> resets;
};
Registry& GetRegistry() {
    static Registry r;
    return r;
}
}  // namespace

bool RegisterStaticReset(std::function<void()> reset) {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.resets.push_back(std::move(reset));
    return true;
}

void RunStaticResets() {
    std::vector<std::function<void()>> copy;
    {
        auto& r = GetRegistry();
        std::lock_guard lock(r.mutex);
        // Copied so the resets run without the lock; one that registers another would otherwise
        // deadlock.
        copy = r.resets;
    }
    for (auto& reset : copy) reset();
}

}  // namespace engine
