/*
 * Keeps remote settings in layers and answers lookups from them. A successful fetch copies the
 * backend's map into a pending set, activation moves that set into the active map, and a lookup
 * tries the active map before the defaults. Each asynchronous call takes a script step and hands
 * it to Finish, which ends the task on a worker. The maps are guarded by mutex_, the instance
 * itself by a separate global mutex.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/format/AsciiText.h"

namespace sdk::remoteconfig {

namespace {

std::mutex instanceMutex;
std::unique_ptr<FirebaseRemoteConfig> instance;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    // Declared before the lock so that it is destroyed after it: the old instance dies with
    // instanceMutex already released.
    std::unique_ptr<FirebaseRemoteConfig> old;
    std::lock_guard lock(instanceMutex);
    old.swap(instance);
});

// Ends `task` as `step` says, on a worker, at the frame the pump picks; `onSuccess`
// runs on the worker first and gives the result.
template <class T>
void Finish(engine::Task<T> task, const ScriptStep& step, std::shared_ptr<engine::Executor> workers,
            std::function<T()> onSuccess) {
    // Two hops: the pump chooses the frame, then the worker ends the task. onSuccess runs for
    // Succeed alone, so a refused or canceled operation leaves the fetched and active maps as they
    // were.
    StandInPump::Schedule(step, [task, result = step.result, workers, onSuccess] {
        workers->Post([task, result, onSuccess]() mutable {
            switch (result) {
                case ScriptedResult::Succeed:
                    task.TrySetResult(onSuccess());
                    break;
                case ScriptedResult::Refuse:
                    task.TrySetFaulted("the remote configuration service refused");
                    break;
                case ScriptedResult::Cancel:
                    task.TrySetCanceled();
                    break;
            }
        });
    });
}

}  // namespace

bool ConfigValue::BooleanValue() const {
    // The whole text must match after lowering: "YES" is true, " yes" with a space is not. An
    // integer default of 1 arrives here as "1" and is true.
    const std::string t = engine::ascii::ToLower(text);
    static const char* const kTrue[] = {"1", "true", "t", "yes", "y", "on"};
    return std::any_of(std::begin(kTrue), std::end(kTrue), [&](const char* s) { return t == s; });
}

FirebaseRemoteConfig& FirebaseRemoteConfig::DefaultInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = std::make_unique<FirebaseRemoteConfig>();
    return *instance;
}

void FirebaseRemoteConfig::SetWorkers(std::shared_ptr<engine::Executor> workers) {
    std::lock_guard lock(mutex_);
    workers_ = std::move(workers);
}

std::shared_ptr<engine::Executor> FirebaseRemoteConfig::sharedWorkers() {
    std::lock_guard lock(mutex_);
    // Created on first need, also after SetWorkers was given null. Callers must not hold mutex_,
    // which is not recursive.
    if (!workers_) workers_ = std::make_shared<WorkerThread>();
    return workers_;
}

engine::Task<> FirebaseRemoteConfig::SetDefaultsAsync(std::map<std::string, DefaultValue> defaults) {
    engine::Task<> task;
    {
        // Taken at once; the task only reports that they were.
        std::lock_guard lock(mutex_);
        // Replaces the whole earlier map, and stays in place even when the script refuses the
        // task.
        defaults_ = std::move(defaults);
    }
    Finish<std::monostate>(task, setDefaults_.Next(), sharedWorkers(), [] { return std::monostate{}; });
    return task;
}

engine::Task<> FirebaseRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    engine::Task<> task;
    const double now = engine::Engine::TryCurrent() ? engine::Time::realtimeSinceStartup() : 0.0;
    bool cached;
    {
        std::lock_guard lock(mutex_);
        lastCacheExpiration_ = cacheExpiration;
        // With a fetch at 100 s and an expiration of 3600 s, a call at 200 s is cached. An
        // expiration of 0 always fetches again.
        cached =
            lastFetchRealtime_ && now - *lastFetchRealtime_ < static_cast<double>(cacheExpiration.count());
    }
    ScriptStep step = fetch_.Next();
    // A cached fetch cannot fail, whatever result was scripted; the rest of the step still
    // applies.
    if (cached) step.result = ScriptedResult::Succeed;
    Finish<std::monostate>(task, step, sharedWorkers(), [this, cached, now] {
        std::lock_guard lock(mutex_);
        if (!cached) {
            fetched_ = remote_;
            // The time is that of the call, not of its end. A failed fetch never gets here, so it
            // does not start a cache period.
            lastFetchRealtime_ = now;
        }
        return std::monostate{};
    });
    return task;
}

engine::Task<bool> FirebaseRemoteConfig::ActivateAsync() {
    engine::Task<bool> task;
    Finish<bool>(task, activate_.Next(), sharedWorkers(), [this] {
        std::lock_guard lock(mutex_);
        if (!fetched_) return false;
        // Compared before the move empties the fetched map. A second activation without a new
        // fetch finds no set and gives false.
        bool changed = *fetched_ != active_;
        active_ = std::move(*fetched_);
        fetched_.reset();
        return changed;
    });
    return task;
}

ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) {
        if (const auto* text = std::get_if<std::string>(&it->second)) return {*text, ValueSource::Default};
        return {std::to_string(std::get<std::int64_t>(it->second)), ValueSource::Default};
    }
    return {};
}

void FirebaseRemoteConfig::SetRemoteValues(std::map<std::string, std::string> values) {
    std::lock_guard lock(mutex_);
    remote_ = std::move(values);
}

void FirebaseRemoteConfig::SetActiveValues(std::map<std::string, std::string> values) {
    std::lock_guard lock(mutex_);
    active_ = std::move(values);
}

std::optional<std::chrono::seconds> FirebaseRemoteConfig::lastCacheExpiration() const {
    std::lock_guard lock(mutex_);
    return lastCacheExpiration_;
}

std::map<std::string, DefaultValue> FirebaseRemoteConfig::defaults() const {
    std::lock_guard lock(mutex_);
    return defaults_;
}

}  // namespace sdk::remoteconfig
