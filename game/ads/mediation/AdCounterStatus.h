#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QEL::Ads::Internal {

// One stored counter.
struct AdCounter {
    std::string name;
    int value = 0;
    // Lives for one run only.
    bool sessionOnly = false;

    // "[AdCounter: name=…, value=…, sessionOnly=True|False]".
    std::string ToString() const;
};

// The named counters the game's triggers raise, shows reset and rewarded videos lower.
// Stored as {"counters":{"<name>":{"name":…,"value":…,"sessionOnly":…}, …}}.
class AdCounterStatus {
public:
    using Counters = std::map<std::string, std::shared_ptr<AdCounter>>;

    bool CounterExists(const std::string& name) const;
    // None is stored, or the stored one has the same scope.
    bool CounterExistsOrCanBeCreated(const std::string& name, bool sessionOnly) const;
    // Creates it with that scope when absent; a stored one of the other scope is a set-up error.
    void EnsureCounterCreated(const std::string& name, bool sessionOnly);
    // The stored counter; when absent and `createNewIfNotFound`, a new lasting one at 0.
    std::shared_ptr<AdCounter> GetCounter(const std::string& name, bool createNewIfNotFound);
    // Each of these creates a missing counter first, with `sessionOnly` as its scope.
    int GetCounterValue(const std::string& name, bool sessionOnly = false);
    void SetCounterValue(const std::string& name, int value, bool sessionOnly = false);
    void IncrementCounter(const std::string& name, int amount, bool sessionOnly = false);
    void DecrementCounter(const std::string& name, int amount, bool sessionOnly = false);
    void ResetCounter(const std::string& name, bool sessionOnly = false);
    // Every per-run counter to 0.
    void ResetAllSessionCounters();
    bool HasAnyCounters() const { return !counters.empty(); }
    int GetCounterCount() const { return static_cast<int>(counters.size()); }
    std::vector<std::string> GetAllCounterNames() const;
    // The lasting counters, the same records (not copies).
    AdCounterStatus GetCloneWithLifetimeValues() const;
    // Every counter of `other` gives its value to the own counter of that name.
    void SetValuesFrom(const AdCounterStatus& other);

    std::string ToJson() const;
    // None for an empty text. A text that does not parse, a counter without a name, or a
    // member keyed by another name than its counter's is refused (`error` says why).
    static std::optional<AdCounterStatus> FromJson(std::string_view text, std::string* error = nullptr);
    // One text form per line.
    std::string GetDebugString() const;

    Counters counters;

private:
    std::shared_ptr<AdCounter> GetOrCreate(const std::string& name, bool sessionOnly);
};

}  // namespace QEL::Ads::Internal
