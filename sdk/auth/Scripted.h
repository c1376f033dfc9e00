#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Executor.h"

namespace sdk {

// A picture a service hands out (a user's avatar): RGBA bytes, rows from the bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    static Picture Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
};

// How a scripted stand-in operation ends: it succeeds, the service refuses it (a
// faulted task, a "false" callback, an error answer), or it is canceled.
enum class ScriptedResult { Succeed, Refuse, Cancel };

// One scripted answer: its result, how long after the call it arrives (seconds of real
// time) and whether it waits for the test to release it.
struct ScriptStep {
    ScriptedResult result = ScriptedResult::Succeed;
    double delaySeconds = 0.0;
    bool held = false;

    static ScriptStep Succeed() { return {ScriptedResult::Succeed}; }
    static ScriptStep Refuse() { return {ScriptedResult::Refuse}; }
    static ScriptStep Cancel() { return {ScriptedResult::Cancel}; }
    ScriptStep After(double seconds) const {
        ScriptStep s = *this;
        s.delaySeconds = seconds > 0.0 ? seconds : 0.0;
        return s;
    }
    ScriptStep Held() const {
        ScriptStep s = *this;
        s.held = true;
        return s;
    }
};

// What one operation of a stand-in answers: a standing step, with one-off steps that
// take precedence in the order they were pushed. Safe from any thread.
class ScriptedOperation {
public:
    void Set(ScriptStep standing);
    void Push(ScriptStep once);
    // Back to success without delay, and no one-off steps.
    void Reset();
    // The step for the call being made now; counts the call.
    ScriptStep Next();
    int calls() const;

private:
    mutable std::mutex mutex_;
    ScriptStep standing_;
    std::deque<ScriptStep> once_;
    int calls_ = 0;
};

// Hands out the answers of the stand-ins: an answer is never given inside the call,
// but at the start of a later frame of the running engine (its delay counted in real
// time from the frame that first sees it), or when a held answer is released.
// `deliver` runs on the main thread; a stand-in that completes on a worker posts from it.
class StandInPump final : public engine::EngineSystem {
public:
    explicit StandInPump(engine::Engine& engine) : EngineSystem(engine) {}
    int order() const override { return -90; }
    void OnFrameStart() override;

    // Main thread. Dropped, with no effect, when no engine runs.
    static void Schedule(const ScriptStep& step, std::function<void()> deliver);
    // Releases every held answer: each goes out at the next frame start.
    static int ReleaseHeld();
    static std::size_t PendingCount();
    static std::size_t HeldCount();

private:
    struct Pending {
        double delay = 0.0;
        bool held = false;
        bool seen = false;
        double due = 0.0;
        std::function<void()> deliver;
    };
    std::deque<Pending> pending_;
};

// A worker thread that runs one piece of work at a time while the poster waits for
// it: completions really happen off the main thread, yet a run is as repeatable as
// the frames that drive it. Work posted from the worker itself runs at once.
class WorkerThread final : public engine::Executor {
public:
    WorkerThread();
    ~WorkerThread() override;
    void Post(std::function<void()> work) override;
    std::thread::id id() const { return thread_.get_id(); }

private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void()> work_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sdk
