/*
 * Supplies the timing and threading behind scripted answers. ScriptedOperation picks the step for
 * a call, StandInPump keeps the callback until a frame start at which it is due and not held, and
 * WorkerThread runs posted work on its own thread while the poster waits. The operation and the
 * worker lock their own state; the pump takes no lock and must be used from the main thread.
 */
#include "sdk/auth/Scripted.h"

#include <condition_variable>
#include <utility>

namespace sdk {

// A negative size becomes 0 and gives an empty picture; alpha is always 255. A 2 by 3 picture
// holds 24 bytes.
Picture Picture::Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Picture p;
    p.width = width > 0 ? width : 0;
    p.height = height > 0 ? height : 0;
    p.rgba.reserve(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    for (int i = 0; i < p.width * p.height; ++i) {
        p.rgba.push_back(r);
        p.rgba.push_back(g);
        p.rgba.push_back(b);
        p.rgba.push_back(255);
    }
    return p;
}

void ScriptedOperation::Set(ScriptStep standing) {
    std::lock_guard lock(mutex_);
    standing_ = standing;
}

void ScriptedOperation::Push(ScriptStep once) {
    std::lock_guard lock(mutex_);
    once_.push_back(once);
}

void ScriptedOperation::Reset() {
    std::lock_guard lock(mutex_);
    standing_ = {};
    once_.clear();
}

ScriptStep ScriptedOperation::Next() {
    std::lock_guard lock(mutex_);
    ++calls_;
    // With one Refuse pushed over a standing Succeed, the first call refuses and the second
    // succeeds.
    if (!once_.empty()) {
        ScriptStep s = once_.front();
        once_.pop_front();
        return s;
    }
    return standing_;
}

int ScriptedOperation::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// ---- pump

void StandInPump::Schedule(const ScriptStep& step, std::function<void()> deliver) {
    engine::Engine* current = engine::Engine::TryCurrent();
    if (!current || !deliver) return;
    current->GetSystem<StandInPump>().pending_.push_back(
        {step.delaySeconds, step.held, false, 0.0, std::move(deliver)});
}

void StandInPump::OnFrameStart() {
    const double now = engine_.time().realtimeSinceStartup;
    // Answers delivered now may schedule new ones; those wait for a later frame.
    std::deque<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Anything pending here was asked for before this frame began, so even an
        // answer without delay is already on a later frame than its call.
        if (!it->seen) {
            it->seen = true;
            // A 2-second delay first seen at 10.0 is due at 12.0, however long before that frame
            // the call was made.
            it->due = now + it->delay;
        }
        if (!it->held && now + 1e-9 >= it->due) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Run after the loop because a callback may call Schedule, and adding to the deque would
    // invalidate the loop's iterator.
    for (auto& p : due) p.deliver();
}

int StandInPump::ReleaseHeld() {
    engine::Engine* current = engine::Engine::TryCurrent();
    if (!current) return 0;
    auto* pump = current->FindSystem<StandInPump>();
    if (!pump) return 0;
    int released = 0;
    for (auto& p : pump->pending_) {
        if (p.held) {
            p.held = false;
            // Marked seen with a due time of zero, so OnFrameStart does not start the delay now; a
            // delay scripted together with the hold is dropped.
            p.seen = true;
            p.due = 0.0;
            ++released;
        }
    }
    return released;
}

std::size_t StandInPump::PendingCount() {
    engine::Engine* current = engine::Engine::TryCurrent();
    auto* pump = current ? current->FindSystem<StandInPump>() : nullptr;
    return pump ? pump->pending_.size() : 0;
}

std::size_t StandInPump::HeldCount() {
    engine::Engine* current = engine::Engine::TryCurrent();
    auto* pump = current ? current->FindSystem<StandInPump>() : nullptr;
    if (!pump) return 0;
    std::size_t n = 0;
    for (const auto& p : pump->pending_) n += p.held ? 1 : 0;
    return n;
}

// ---- worker thread

WorkerThread::WorkerThread() : thread_([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// The caller blocks until the work is done, so it must not hold a lock the work needs.
void WorkerThread::Post(std::function<void()> work) {
    if (!work) return;
    // Waiting here would be the worker waiting for itself to finish.
    if (std::this_thread::get_id() == thread_.get_id()) {
        work();
        return;
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !busy_ || stopping_; });
    if (stopping_) return;
    work_ = std::move(work);
    busy_ = true;
    wake_.notify_all();
    done_.wait(lock, [this] { return !busy_; });
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || (busy_ && work_); });
        // Checked before stopping_, so work already accepted is still run during shutdown and its
        // poster is released.
        if (busy_ && work_) {
            auto work = std::move(work_);
            // A moved-from function has an unspecified state, and the wait above tests it.
            work_ = nullptr;
            lock.unlock();
            work();
            lock.lock();
            busy_ = false;
            done_.notify_all();
            continue;
        }
        if (stopping_) return;
    }
}

}  // namespace sdk
