/*
 * Runs coroutines piece by piece as their waits are met, and delayed calls as game time reaches
 * them. Start lists a routine with the scheduler and its host, then runs it to its first co_await,
 * whose awaiter comes back through SuspendOn to Suspend to record the wait. The three ResumeWhere
 * passes test those records, and Resume runs whatever is ready until it waits again or ends. A
 * nested routine holds its parent in waiters, so its end or stop sets the parent going. Finished
 * states stay listed until Compact drops them.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"

namespace engine {

namespace detail {
void SuspendOn(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> predicate) {
    Engine::Current().routineScheduler().Suspend(state, kind, seconds, std::move(predicate));
}
}  // namespace detail

using detail::RoutineState;
using detail::WaitKind;

namespace {
// How a routine is named in the log: by the object it runs on.
std::string RoutineName(const RoutineState& state) {
    // The host is a raw pointer, so it is read only while its control block says it is alive.
    if (!state.host || !state.hostAlive()) return "a routine";
    return "a routine of '" + state.host->gameObject().name() + "'";
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_) DestroyFrame(*s);
}

// Destroying a coroutine that is not suspended is undefined, so an executing frame is left for a
// later call. The frame's promise holds a reference to the state, so the caller must hold another
// one for the state to outlast this.
void RoutineScheduler::DestroyFrame(RoutineState& state) {
    if (state.handle && !state.executing) {
        auto h = std::exchange(state.handle, {});
        h.destroy();
    }
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Behaviour& host, Routine routine) {
    auto state = routine.Release();
    if (!state) return nullptr;
    state->host = &host;
    state->hostControl = host.controlBlock();
    state->started = true;
    // Listed before the first resume, so a StopAllOf made from the routine's opening stretch
    // already finds it.
    routines_.push_back(state);
    host.routines_.push_back(state);
    Resume(state);
    return state;
}

void RoutineScheduler::Suspend(RoutineState& state, WaitKind kind, double seconds,
                               std::function<bool()> predicate) {
    auto& t = engine_.time();
    state.wait = kind;
    state.suspendFrame = t.frameCount;
    state.suspendFixedStep = t.fixedStepCount;
    state.predicate = std::move(predicate);
    // Only the deadline is kept: at time 2.0, a wait of 0.5 sets until to 2.5.
    if (kind == WaitKind::Seconds) state.until = t.time + seconds;
    if (kind == WaitKind::SecondsRealtime) state.until = t.realtimeSinceStartup + seconds;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done() || !state->handle) return;
    if (!state->hostAlive()) {
        Stop(*state);
        return;
    }
    // The old wait is cleared first, because the routine's next co_await fills in these same
    // fields before resume() returns.
    state->wait = WaitKind::None;
    state->predicate = nullptr;
    state->waitingOn.reset();
    state->executing = true;
    state->handle.resume();
    state->executing = false;
    if (state->handle.done() || state->finished) {
        Finish(state);
    } else if (state->stopped) {
        // The routine was stopped from within its own run, when the frame could not be destroyed;
        // now it is suspended and can be.
        DestroyFrame(*state);
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    bool wasStopped = state->stopped;
    state->finished = true;
    DestroyFrame(*state);
    (void)wasStopped;
    // Whoever waits on this routine goes on now, in the same phase.
    auto waiters = std::move(state->waiters);
    for (auto& w : waiters) {
        // The parent may have gone on to another wait since; only one still waiting on this very
        // state is resumed.
        if (auto parent = w.lock(); parent && parent->wait == WaitKind::Routine && parent->waitingOn == state) {
            Resume(parent);
        }
    }
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.done()) return;
    // Set before the frame goes, so a destructor in it that calls Stop again returns at the check
    // above. A nested routine this one waits on is not stopped with it.
    state.stopped = true;
    state.predicate = nullptr;
    DestroyFrame(state);  // deferred to after its resume returns when it is running now
    auto waiters = std::move(state.waiters);
    for (auto& w : waiters) {
        // A routine that waited on a stopped one goes on: it would otherwise wait forever.
        if (auto parent = w.lock(); parent && parent->wait == WaitKind::Routine && !parent->done()) {
            parent->wait = WaitKind::NextFrame;
            // A parent released in frame 10 goes on in frame 11 at the earliest.
            parent->suspendFrame = engine_.time().frameCount;
        }
    }
}

void RoutineScheduler::StopAllOf(Behaviour& host) {
    // Moved out first, since destroying a frame can run code that starts routines on this host and
    // grows its list.
    auto list = std::move(host.routines_);
    for (auto& w : list)
        if (auto s = w.lock()) Stop(*s);
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready ready) {
    // Routines started during the pass lie beyond this count and wait for the next one. Indexing
    // and the copied pointer survive growth of the list, but nothing may shrink it here, so
    // Compact must run outside a pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->done() || s->executing) continue;
        if (!s->hostAlive()) {
            Stop(*s);
            continue;
        }
        if (ready(*s)) Resume(s);
    }
}

void RoutineScheduler::ResumeAfterFixedStep() {
    const auto step = engine_.time().fixedStepCount;
    ResumeWhere([step](const RoutineState& s) {
        // A wait recorded at step 5 ends once the count has reached 6.
        return s.wait == WaitKind::FixedStep && s.suspendFixedStep < step;
    });
}

void RoutineScheduler::ResumeFrame() {
    const auto& t = engine_.time();
    ResumeWhere([&t, this](RoutineState& s) {
        // Applies to every kind of wait below, so even WaitForSeconds of 0 lasts until a later
        // frame.
        if (s.suspendFrame >= t.frameCount) return false;
        switch (s.wait) {
            case WaitKind::NextFrame: return true;
            case WaitKind::Seconds: return t.time >= s.until;
            case WaitKind::SecondsRealtime: return t.realtimeSinceStartup >= s.until;
            case WaitKind::Predicate: {
                bool met = false;
                // A condition that throws can never be met: the routine stops.
                if (!CallGuarded([&] { return "wait condition of " + RoutineName(s); },
                                 [&] { met = !s.predicate || s.predicate(); })) {
                    Stop(s);
                    return false;
                }
                return met;
            }
            // Fixed-step and end-of-frame waits have their own passes, and a wait on a routine
            // ends through Finish or Stop.
            default: return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    // With no frame check, a wait made earlier in the same frame ends in this pass.
    ResumeWhere([](const RoutineState& s) { return s.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [this](const std::shared_ptr<RoutineState>& s) {
        if (!s->done()) return false;
        DestroyFrame(*s);
        // A stopped routine that is still executing keeps its handle, and so stays listed until a
        // later call.
        return !s->handle;
    });
    std::erase_if(invokes_, [](const std::shared_ptr<InvokeEntry>& e) {
        return e->cancelled || !(e->hostControl && e->hostControl->alive);
    });
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done(); }));
}

void RoutineScheduler::AddInvoke(Behaviour& host, std::string name, double delay, std::optional<double> repeat,
                                 std::function<void()> call) {
    auto e = std::make_shared<InvokeEntry>();
    e->host = &host;
    e->hostControl = host.controlBlock();
    e->name = std::move(name);
    // A negative delay counts as 0.
    e->due = engine_.time().time + std::max(0.0, delay);
    e->repeat = repeat;
    e->call = std::move(call);
    e->sequence = nextInvokeSequence_++;
    invokes_.push_back(std::move(e));
}

bool RoutineScheduler::IsInvoking(const Behaviour& host, std::optional<std::string_view> name) const {
    for (const auto& e : invokes_) {
        if (e->cancelled || e->host != &host || !(e->hostControl && e->hostControl->alive)) continue;
        if (!name || e->name == *name) return true;
    }
    return false;
}

void RoutineScheduler::CancelInvoke(const Behaviour& host, std::optional<std::string_view> name) {
    // Entries are only marked here and removed by Compact, so a delayed call may cancel itself or
    // others while it runs.
    for (auto& e : invokes_)
        if (e->host == &host && (!name || e->name == *name)) e->cancelled = true;
}

void RoutineScheduler::RunDueInvokes() {
    const double now = engine_.time().time;
    // Collected first, because a call may add entries to invokes_; those wait for the next run.
    std::vector<std::shared_ptr<InvokeEntry>> due;
    for (const auto& e : invokes_)
        if (!e->cancelled && e->due <= now) due.push_back(e);
    if (due.empty()) return;
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (auto& e : due) {
        // Checked again, as an earlier call of this batch may have cancelled this one or destroyed
        // its host.
        if (e->cancelled || !(e->hostControl && e->hostControl->alive)) continue;
        if (e->repeat) {
            // Counted from the due time, not from now, so repeats do not drift. Due at 1.0 with a
            // repeat of 0.5 and now at 2.2, it runs once and is next due at 1.5, catching up one
            // call per run. The minimum keeps the due time moving forward.
            e->due += std::max(*e->repeat, 1e-6);
        } else {
            e->cancelled = true;
        }
        CallGuarded([&] { return "delayed call '" + e->name + "'"; }, e->call);
    }
}

// --- Routine ---

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // A Routine that was never started still owns its frame; after Release the handle is empty and
    // DestroyFrame does this instead.
    if (handle_) handle_.destroy();
}

std::shared_ptr<detail::RoutineState> Routine::Release() {
    if (!handle_) return nullptr;
    auto state = handle_.promise().state;
    handle_ = {};
    return state;
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Called while the routine's exception is being handled: the guard logs it by rethrowing.
    CallGuarded([&] { return RoutineName(*state); }, [] { throw; });
    // Resume then takes the Finish path, so a routine that throws still releases its waiters.
    state->finished = true;
}

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    Behaviour* host = state->host;
    // With no child the awaiter is ready at once, and the parent goes on without suspending.
    if (!host || !state->hostAlive()) return {state, nullptr};
    // The child runs to its first wait here, before the parent suspends; if it ends by then, the
    // parent does not suspend at all.
    auto child = Engine::Current().routineScheduler().Start(*host, std::move(nested));
    return {state, child};
}

bool Routine::NestedAwaiter::await_suspend(std::coroutine_handle<>) {
    if (!child || child->done()) return false;
    child->waiters.push_back(parent);
    detail::SuspendOn(*parent, detail::WaitKind::Routine);
    // Finish resumes the parent only if it is in the child's waiters and waitingOn names that
    // child, so both must be set.
    parent->waitingOn = child;
    return true;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done();
}

void RoutineHandle::Stop() {
    if (auto s = state_.lock()) {
        if (auto* e = Engine::TryCurrent()) e->routineScheduler().Stop(*s);
    }
}

}  // namespace engine
