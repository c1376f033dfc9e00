#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;

// What a routine can wait for: co_await one of these inside a Routine.
struct NextFrame {};
struct EndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
    float seconds;  // scaled game time: stands still while the time scale is 0
};
struct WaitForSecondsRealtime {
    float seconds;
};
namespace detail {
// g++ 12 destroys a temporary in a co_await expression twice. A wait's predicate is therefore
// kept inline with nothing to free: a lambda capturing `this`, references or a few plain
// values. Anything that owns memory is captured by reference to a local of the routine,
// which lives as long as the routine does.
template <class F>
concept InlinePredicate = std::is_invocable_r_v<bool, F&> && std::is_trivially_copyable_v<F> &&
                          std::is_trivially_destructible_v<F> && sizeof(F) <= 2 * sizeof(void*);
}  // namespace detail

// Checked once per frame, from the next frame on.
struct WaitUntil {
    template <class F>
        requires detail::InlinePredicate<std::decay_t<F>>
    WaitUntil(F f) : predicate(std::move(f)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    template <class F>
        requires detail::InlinePredicate<std::decay_t<F>>
    WaitWhile(F f) : predicate(std::move(f)) {}
    std::function<bool()> predicate;
};

namespace detail {

enum class WaitKind { None, NextFrame, FixedStep, EndOfFrame, Seconds, SecondsRealtime, Predicate, Routine };

struct RoutineState {
    std::coroutine_handle<> handle;
    Behaviour* host = nullptr;
    std::shared_ptr<ObjectControlBlock> hostControl;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> waitingOn;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    std::int64_t suspendFrame = 0;
    std::int64_t suspendFixedStep = 0;
    bool started = false;
    bool finished = false;
    bool stopped = false;
    bool executing = false;

    bool hostAlive() const { return hostControl && hostControl->alive; }
    bool done() const { return finished || stopped; }
};

// Records a wait on the current routine; implemented by the scheduler.
void SuspendOn(RoutineState& state, WaitKind kind, double seconds = 0.0, std::function<bool()> predicate = {});

template <class T>
concept CompletionPollable = requires(const T& t) {
    { t.IsCompleted() } -> std::convertible_to<bool>;
};
template <class T>
concept DonePollable = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};

}  // namespace detail

class Routine;

// A weak reference to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<detail::RoutineState>& state() const { return state_; }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

// The coroutine type of timed routines:
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
//
// A routine runs synchronously up to its first wait when started. It can wait for any
// of the waits above, for another routine (started on the same host, then awaited), for
// a RoutineHandle, or for anything with IsCompleted() / isDone() (tasks, web requests).
// Write routines as member functions or free functions; a capturing lambda routine
// dangles once the lambda is gone.
class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct Awaiter {
        Awaiter(std::shared_ptr<detail::RoutineState> s, detail::WaitKind k, double secs = 0.0,
                std::function<bool()> p = {})
            : state(std::move(s)), kind(k), seconds(secs), predicate(std::move(p)) {}
        std::shared_ptr<detail::RoutineState> state;
        detail::WaitKind kind;
        double seconds;
        std::function<bool()> predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) { detail::SuspendOn(*state, kind, seconds, std::move(predicate)); }
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        std::shared_ptr<detail::RoutineState> parent;
        std::shared_ptr<detail::RoutineState> child;
        bool await_ready() const noexcept { return !child || child->done(); }
        bool await_suspend(std::coroutine_handle<>);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();

        Routine get_return_object() {
            auto h = handle_type::from_promise(*this);
            state->handle = h;
            return Routine(h);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        Awaiter await_transform(NextFrame) { return {state, detail::WaitKind::NextFrame}; }
        Awaiter await_transform(EndOfFrame) { return {state, detail::WaitKind::EndOfFrame}; }
        Awaiter await_transform(WaitForFixedUpdate) { return {state, detail::WaitKind::FixedStep}; }
        Awaiter await_transform(WaitForSeconds w) { return {state, detail::WaitKind::Seconds, w.seconds}; }
        Awaiter await_transform(WaitForSecondsRealtime w) {
            return {state, detail::WaitKind::SecondsRealtime, w.seconds};
        }
        Awaiter await_transform(WaitUntil w) {
            return {state, detail::WaitKind::Predicate, 0.0, std::move(w.predicate)};
        }
        Awaiter await_transform(WaitWhile w) {
            auto p = std::move(w.predicate);
            return {state, detail::WaitKind::Predicate, 0.0, [p = std::move(p)] { return !p(); }};
        }
        NestedAwaiter await_transform(Routine&& nested);
        NestedAwaiter await_transform(const RoutineHandle& running) { return {state, running.state().lock()}; }
        // A temporary handle would be destroyed twice by g++ 12: name it first.
        NestedAwaiter await_transform(RoutineHandle&& running) = delete;

        template <class T>
            requires(detail::CompletionPollable<std::remove_cvref_t<T>> ||
                     detail::DonePollable<std::remove_cvref_t<T>>)
        Awaiter await_transform(T&& pollable) {
            using U = std::remove_cvref_t<T>;
            static_assert(std::is_lvalue_reference_v<T> || std::is_trivially_destructible_v<U>,
                          "co_await a named task or request, not a temporary: g++ 12 destroys a "
                          "temporary in a co_await expression twice");
            std::function<bool()> check;
            if constexpr (std::is_copy_constructible_v<U>) {
                check = [copy = U(pollable)] { return Done(copy); };
            } else {
                check = [p = &pollable] { return Done(*p); };
            }
            return {state, detail::WaitKind::Predicate, 0.0, std::move(check)};
        }

    private:
        template <class U>
        static bool Done(const U& u) {
            if constexpr (detail::CompletionPollable<U>)
                return u.IsCompleted();
            else
                return u.isDone();
        }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine to the scheduler; the Routine is empty afterwards.
    std::shared_ptr<detail::RoutineState> Release();

private:
    explicit Routine(handle_type h) : handle_(h) {}
    handle_type handle_;
};

}  // namespace engine
