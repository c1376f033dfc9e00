/*
 * Keeps named integer counters in a map of shared records and converts them to and from JSON.
 * Reads and changes of a value by name go through GetOrCreate, so a missing counter is made rather
 * than reported; EnsureCounterCreated is the strict way in and throws when the scope differs. The
 * per-run flag travels with the counter and decides what ResetAllSessionCounters clears and what
 * GetCloneWithLifetimeValues leaves out. For storage the records pass through plain structs, and
 * FromJson returns a status only when the whole text is consistent.
 */
#include "game/ads/mediation/AdCounterStatus.h"

#include "engine/json/Json.h"
#include "game/ads/mediation/AdSetupError.h"

namespace QEL::Ads::Internal {

namespace {

const char* Scope(bool sessionOnly) { return sessionOnly ? "True" : "False"; }

// The stored form.
struct StoredCounter {
    std::string name;
    int value = 0;
    bool sessionOnly = false;
};
ENGINE_JSON_FIELDS(StoredCounter, name, value, sessionOnly)

struct StoredStatus {
    // Holds plain values where the live map holds shared pointers; ToJson and FromJson convert
    // between the two.
    std::map<std::string, StoredCounter> counters;
};
ENGINE_JSON_FIELDS(StoredStatus, counters)

}  // namespace

std::string AdCounter::ToString() const {
    return "[AdCounter: name=" + name + ", value=" + std::to_string(value) +
           ", sessionOnly=" + Scope(sessionOnly) + "]";
}

bool AdCounterStatus::CounterExists(const std::string& name) const { return counters.count(name) > 0; }

// Returns false in exactly the case where EnsureCounterCreated throws, so a caller can ask first.
bool AdCounterStatus::CounterExistsOrCanBeCreated(const std::string& name, bool sessionOnly) const {
    auto it = counters.find(name);
    return it == counters.end() || it->second->sessionOnly == sessionOnly;
}

void AdCounterStatus::EnsureCounterCreated(const std::string& name, bool sessionOnly) {
    auto it = counters.find(name);
    if (it == counters.end()) {
        counters.emplace(name, std::make_shared<AdCounter>(AdCounter{name, 0, sessionOnly}));
        return;
    }
    if (it->second->sessionOnly != sessionOnly)
        throw AdSetupError("Ad config exception! Attempting to change scope of a counter: " + name +
                           " from " + Scope(it->second->sessionOnly) + " to " + Scope(sessionOnly));
}

std::shared_ptr<AdCounter> AdCounterStatus::GetCounter(const std::string& name, bool createNewIfNotFound) {
    auto it = counters.find(name);
    if (it != counters.end()) return it->second;
    if (!createNewIfNotFound) return nullptr;
    return GetOrCreate(name, false);
}

std::shared_ptr<AdCounter> AdCounterStatus::GetOrCreate(const std::string& name, bool sessionOnly) {
    // try_emplace inserts an empty pointer when the name is absent, and the next line must fill it
    // before use. For an existing counter `sessionOnly` is ignored: adding 2 to a lasting counter
    // at 3 with `sessionOnly` true gives 5 and it stays lasting.
    auto [it, created] = counters.try_emplace(name);
    if (created) it->second = std::make_shared<AdCounter>(AdCounter{name, 0, sessionOnly});
    return it->second;
}

int AdCounterStatus::GetCounterValue(const std::string& name, bool sessionOnly) {
    return GetOrCreate(name, sessionOnly)->value;
}
void AdCounterStatus::SetCounterValue(const std::string& name, int value, bool sessionOnly) {
    GetOrCreate(name, sessionOnly)->value = value;
}
void AdCounterStatus::IncrementCounter(const std::string& name, int amount, bool sessionOnly) {
    GetOrCreate(name, sessionOnly)->value += amount;
}
// There is no floor at 0: a counter at 1 lowered by 3 stands at -2.
void AdCounterStatus::DecrementCounter(const std::string& name, int amount, bool sessionOnly) {
    GetOrCreate(name, sessionOnly)->value -= amount;
}
void AdCounterStatus::ResetCounter(const std::string& name, bool sessionOnly) {
    GetOrCreate(name, sessionOnly)->value = 0;
}

void AdCounterStatus::ResetAllSessionCounters() {
    for (auto& [name, counter] : counters)
        if (counter->sessionOnly) counter->value = 0;
}

std::vector<std::string> AdCounterStatus::GetAllCounterNames() const {
    std::vector<std::string> names;
    for (const auto& [name, counter] : counters) names.push_back(name);
    return names;
}

// Because the records are shared, changing a value through the clone changes it here too, while a
// counter added to the clone stays out of this map.
AdCounterStatus AdCounterStatus::GetCloneWithLifetimeValues() const {
    AdCounterStatus clone;
    for (const auto& [name, counter] : counters)
        if (!counter->sessionOnly) clone.counters.emplace(name, counter);
    return clone;
}

// An existing counter keeps its own scope and takes just the value; counters that `other` lacks
// are left alone.
void AdCounterStatus::SetValuesFrom(const AdCounterStatus& other) {
    for (const auto& [name, counter] : other.counters)
        GetOrCreate(name, counter->sessionOnly)->value = counter->value;
}

// Per-run counters are written as well; calling this on GetCloneWithLifetimeValues leaves them
// out.
std::string AdCounterStatus::ToJson() const {
    StoredStatus stored;
    for (const auto& [name, counter] : counters)
        stored.counters.emplace(name, StoredCounter{counter->name, counter->value, counter->sessionOnly});
    return engine::JsonUtility::ToJson(stored);
}

std::optional<AdCounterStatus> AdCounterStatus::FromJson(std::string_view text, std::string* error) {
    // `error` stays untouched here, which lets a caller tell nothing stored from unreadable text.
    if (text.empty()) return std::nullopt;
    auto parsed = engine::JsonMapper::Deserialize<StoredStatus>(text);
    if (!parsed) {
        if (error) *error = parsed.error();
        return std::nullopt;
    }
    AdCounterStatus status;
    for (auto& [key, counter] : parsed->counters) {
        // Lookups go by the key, while ToJson and the debug text write the counter's own name, so
        // the two must agree. One mismatch refuses the whole text.
        if (counter.name.empty() || counter.name != key) {
            if (error) *error = "the counter under \"" + key + "\" is named \"" + counter.name + "\"";
            return std::nullopt;
        }
        status.counters.emplace(
            key, std::make_shared<AdCounter>(AdCounter{counter.name, counter.value, counter.sessionOnly}));
    }
    return status;
}

std::string AdCounterStatus::GetDebugString() const {
    std::string out;
    for (const auto& [name, counter] : counters) out += counter->ToString() + "\n";
    return out;
}

}  // namespace QEL::Ads::Internal
