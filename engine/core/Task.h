#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Executor.h"

namespace engine {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

// The result of work that finishes elsewhere (usually on a worker thread): it ends
// once, as completed with a value, faulted with an error text, or canceled.
// Tasks are cheap shared handles; copies see the same outcome.
template <class T = std::monostate>
class Task {
    struct State;

public:
    Task() : state_(std::make_shared<State>()) {}

    static Task FromResult(T value) {
        Task t;
        t.TrySetResult(std::move(value));
        return t;
    }
    static Task FromError(std::string error) {
        Task t;
        t.TrySetFaulted(std::move(error));
        return t;
    }
    static Task Canceled() {
        Task t;
        t.TrySetCanceled();
        return t;
    }

    TaskStatus status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    bool IsCompleted() const { return status() != TaskStatus::Running; }
    bool IsFaulted() const { return status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return status() == TaskStatus::Canceled; }
    bool IsCompletedSuccessfully() const { return status() == TaskStatus::RanToCompletion; }

    // Only meaningful once completed successfully.
    const T& Result() const {
        std::lock_guard lock(state_->mutex);
        return *state_->value;
    }
    std::string Error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    // Each ends the task once; later calls return false and change nothing.
    bool TrySetResult(T value) { return Finish(TaskStatus::RanToCompletion, std::move(value), {}); }
    bool TrySetFaulted(std::string error) { return Finish(TaskStatus::Faulted, std::nullopt, std::move(error)); }
    bool TrySetCanceled() { return Finish(TaskStatus::Canceled, std::nullopt, {}); }

    // Runs `continuation(task)` on `executor` once the task has ended (at once if it has).
    // The executor must outlive the task's completion.
    void ContinueWith(std::function<void(const Task&)> continuation, Executor& executor) const {
        Executor* ex = &executor;
        // The stored continuation does not hold the task: a task that never ends must not
        // keep itself alive through its own continuations.
        auto run = [continuation = std::move(continuation), ex](const Task& done) mutable {
            ex->Post([continuation = std::move(continuation), done] { continuation(done); });
        };
        std::unique_lock lock(state_->mutex);
        if (state_->status == TaskStatus::Running) {
            state_->continuations.push_back(std::move(run));
            return;
        }
        lock.unlock();
        run(*this);
    }

    // A task that ends when this one does, with `map(result)` or the same fault/cancel.
    template <class F>
    auto Then(F map, Executor& executor) const -> Task<std::invoke_result_t<F, const T&>> {
        using U = std::invoke_result_t<F, const T&>;
        Task<U> next;
        ContinueWith(
            [next, map = std::move(map)](const Task& t) mutable {
                switch (t.status()) {
                    case TaskStatus::RanToCompletion: next.TrySetResult(map(t.Result())); break;
                    case TaskStatus::Faulted: next.TrySetFaulted(t.Error()); break;
                    default: next.TrySetCanceled(); break;
                }
            },
            executor);
        return next;
    }

private:
    struct State {
        mutable std::mutex mutex;
        TaskStatus status = TaskStatus::Running;
        std::optional<T> value;
        std::string error;
        std::vector<std::function<void(const Task&)>> continuations;
    };

    bool Finish(TaskStatus status, std::optional<T> value, std::string error) {
        std::vector<std::function<void(const Task&)>> continuations;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Running) return false;
            state_->status = status;
            state_->value = std::move(value);
            state_->error = std::move(error);
            continuations.swap(state_->continuations);
        }
        for (auto& c : continuations) c(*this);
        return true;
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
