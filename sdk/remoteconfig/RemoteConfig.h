#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Executor.h"
#include "engine/core/Task.h"
#include "sdk/auth/Scripted.h"

// Stand-in for the backend SDK's remote-configuration service. Like the real one, its
// tasks end on a worker thread, never inside the call that started them (here at the
// start of a later frame, see sdk::StandInPump). Tests script what the backend holds,
// what an earlier run activated, and how each operation ends (refused, canceled,
// delayed, held). The dependency check is sdk::auth::App's.
namespace sdk::remoteconfig {

// A default is a text or an integer.
using DefaultValue = std::variant<std::string, std::int64_t>;

enum class ValueSource { Static, Default, Remote };

struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::Static;

    const std::string& StringValue() const { return text; }
    // "1", "true", "t", "yes", "y", "on" in any case are true; anything else is false.
    bool BooleanValue() const;
};

class FirebaseRemoteConfig {
public:
    // The default instance of this run (reset with every engine).
    static FirebaseRemoteConfig& DefaultInstance();

    engine::Task<> SetDefaultsAsync(std::map<std::string, DefaultValue> defaults);
    // Brings the backend's values to the device as the "fetched" set, unless a fetch
    // less than `cacheExpiration` ago did (the cached fetch then stands).
    engine::Task<> FetchAsync(std::chrono::seconds cacheExpiration);
    // Makes the fetched values the active ones; true when that changed something.
    engine::Task<bool> ActivateAsync();
    // The active value of `key`, else its default, else an empty static value.
    ConfigValue GetValue(const std::string& key) const;

    // ---- scripting (tests and the runner)
    // What the backend holds; a fetch brings it to the device.
    void SetRemoteValues(std::map<std::string, std::string> values);
    // Values activated in an earlier run: active from the start.
    void SetActiveValues(std::map<std::string, std::string> values);
    ScriptedOperation& setDefaults() { return setDefaults_; }
    ScriptedOperation& fetch() { return fetch_; }
    ScriptedOperation& activate() { return activate_; }
    void SetWorkers(std::shared_ptr<engine::Executor> workers);

    // ---- what the game asked
    int setDefaultsCalls() const { return setDefaults_.calls(); }
    int fetchCalls() const { return fetch_.calls(); }
    int activateCalls() const { return activate_.calls(); }
    std::optional<std::chrono::seconds> lastCacheExpiration() const;
    std::map<std::string, DefaultValue> defaults() const;

private:
    std::shared_ptr<engine::Executor> sharedWorkers();

    mutable std::mutex mutex_;
    std::map<std::string, DefaultValue> defaults_;
    std::map<std::string, std::string> remote_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::map<std::string, std::string> active_;
    std::optional<double> lastFetchRealtime_;
    std::optional<std::chrono::seconds> lastCacheExpiration_;
    ScriptedOperation setDefaults_;
    ScriptedOperation fetch_;
    ScriptedOperation activate_;
    std::shared_ptr<engine::Executor> workers_;
};

}  // namespace sdk::remoteconfig
