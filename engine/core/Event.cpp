/*
 * Keeps one entry per handler call in progress, tagged with its thread. Close first refuses new
 * entries, then waits until the closing thread's own are the only ones left.
 */
#include "engine/core/Event.h"

#include <algorithm>

namespace engine::detail {

bool WaitingGate::Enter() {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    callers_.push_back(std::this_thread::get_id());
    return true;
}

void WaitingGate::Leave() {
    std::lock_guard lock(mutex_);
    auto it = std::find(callers_.begin(), callers_.end(), std::this_thread::get_id());
    // Erases one entry only, so a thread nested two calls deep still counts once.
    if (it != callers_.end()) callers_.erase(it);
    left_.notify_all();
}

void WaitingGate::Close() {
    std::unique_lock lock(mutex_);
    closed_ = true;
    const auto self = std::this_thread::get_id();
    left_.wait(lock, [&] {
        return std::all_of(callers_.begin(), callers_.end(), [&](auto id) { return id == self; });
    });
}

}  // namespace engine::detail
