#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Executor.h"
#include "engine/core/Task.h"
#include "sdk/auth/Scripted.h"

namespace sdk::auth {

// What the backend SDK's dependency check finds on the device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status's printable name ("Available", "UnavailableDisabled", ...).
std::string_view DependencyStatusName(DependencyStatus status);

// The backend SDK's application object and its dependency check-and-fix. The check
// completes on a worker thread, like the real one. Tests script the status it finds,
// a delay, a hold, or a fault of the check itself.
class App {
public:
    // The default application of this run (reset with every engine).
    static App& DefaultInstance();

    // Checks (and would fix) what the SDK needs; the task ends with the status found,
    // on a worker thread.
    static engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();

    // ---- scripting (tests and the runner)
    // The status the next checks report (Available unless set).
    void SetStatus(DependencyStatus status);
    // Refuse faults the check's task, Cancel cancels it; delays and holds as scripted.
    ScriptedOperation& check() { return check_; }
    // Where completions run: a worker thread unless replaced (a ManualExecutor in tests).
    void SetWorkers(std::shared_ptr<engine::Executor> workers);
    engine::Executor& workers();
    int checkCount() const { return check_.calls(); }

private:
    std::shared_ptr<engine::Executor> sharedWorkers();

    std::mutex mutex_;
    DependencyStatus status_ = DependencyStatus::Available;
    ScriptedOperation check_;
    std::shared_ptr<engine::Executor> workers_;
};

}  // namespace sdk::auth
