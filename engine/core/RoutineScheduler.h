/*
 * Declares the scheduler that drives two kinds of work tied to a host Behaviour: routines, held as
 * shared states, and timed calls, held as entries with a due time. Separate entry points resume
 * routines after a fixed step, in the frame and at its end, while RunDueInvokes serves the timed
 * calls.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class Engine;

// Runs the engine's routines and delayed calls. Internal to the engine: game code
// uses Behaviour::StartCoroutine / Invoke.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();

    std::shared_ptr<detail::RoutineState> Start(Behaviour& host, Routine routine);
    void Stop(detail::RoutineState& state);
    void StopAllOf(Behaviour& host);

    void ResumeAfterFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();
    void Compact();
    std::size_t runningCount() const;

    void AddInvoke(Behaviour& host, std::string name, double delay, std::optional<double> repeat,
                   std::function<void()> call);
    bool IsInvoking(const Behaviour& host, std::optional<std::string_view> name) const;
    void CancelInvoke(const Behaviour& host, std::optional<std::string_view> name);
    void RunDueInvokes();

    void Suspend(detail::RoutineState& state, detail::WaitKind kind, double seconds,
                 std::function<bool()> predicate);

private:
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    void Finish(const std::shared_ptr<detail::RoutineState>& state);
    void DestroyFrame(detail::RoutineState& state);
    // Declared without a body, so it can be instantiated only where its definition is visible.
    template <class Ready>
    void ResumeWhere(Ready ready);

    struct InvokeEntry {
        // A raw pointer, which does not keep the host alive; the control block beside it is shared
        // and lasts as long as the entry.
        const Behaviour* host;
        std::shared_ptr<ObjectControlBlock> hostControl;
        std::string name;
        double due;
        std::optional<double> repeat;
        std::function<void()> call;
        std::uint64_t sequence;
        bool cancelled = false;
    };

    // Held by reference, so the engine must outlive the scheduler.
    Engine& engine_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    std::vector<std::shared_ptr<InvokeEntry>> invokes_;
    std::uint64_t nextInvokeSequence_ = 0;
};

}  // namespace engine
