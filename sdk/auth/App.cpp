/*
 * Runs a scripted dependency check and gives its answer through a task. A call takes the next
 * scripted step and the current status and hands both to StandInPump for a later frame; the pump's
 * callback then posts to the worker executor, where the task is ended. The status and the executor
 * are guarded by the App's mutex, while the script has a lock of its own.
 */
#include "sdk/auth/App.h"

#include <mutex>

#include "engine/core/StaticReset.h"

namespace sdk::auth {

namespace {
std::mutex instanceMutex;
std::unique_ptr<App> instance;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    // Destroyed only after instanceMutex is released: dropping the App may join its worker thread,
    // and work there that asked for DefaultInstance would otherwise wait for ever.
    std::unique_ptr<App> old;
    {
        std::lock_guard lock(instanceMutex);
        old.swap(instance);
    }
});
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

App& App::DefaultInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = std::make_unique<App>();
    return *instance;
}

void App::SetStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void App::SetWorkers(std::shared_ptr<engine::Executor> workers) {
    std::lock_guard lock(mutex_);
    workers_ = std::move(workers);
}

engine::Executor& App::workers() { return *sharedWorkers(); }

std::shared_ptr<engine::Executor> App::sharedWorkers() {
    std::lock_guard lock(mutex_);
    if (!workers_) workers_ = std::make_shared<WorkerThread>();
    return workers_;
}

engine::Task<DependencyStatus> App::CheckAndFixDependenciesAsync() {
    App& app = DefaultInstance();
    engine::Task<DependencyStatus> task;
    const ScriptStep step = app.check_.Next();
    DependencyStatus status;
    {
        // Copied at the call, so a SetStatus made during a two-second delay changes later checks
        // but not this one.
        std::lock_guard lock(app.mutex_);
        status = app.status_;
    }
    // The callback's own shared pointer keeps this executor alive until delivery, even if
    // SetWorkers replaces it meanwhile.
    auto workers = app.sharedWorkers();
    StandInPump::Schedule(step, [task, status, result = step.result, workers] {
        workers->Post([task, status, result]() mutable {
            switch (result) {
                case ScriptedResult::Succeed:
                    task.TrySetResult(status);
                    break;
                case ScriptedResult::Refuse:
                    task.TrySetFaulted("the dependency check failed");
                    break;
                case ScriptedResult::Cancel:
                    task.TrySetCanceled();
                    break;
            }
        });
    });
    return task;
}

}  // namespace sdk::auth
