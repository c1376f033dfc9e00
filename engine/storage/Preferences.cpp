/*
 * Holds preferences in memory and saves them to a database file as a set of changes. The first
 * call that needs the store makes it through S(), which reads the file and subscribes Save to the
 * engine's pause and quit events. Setters and deletes alter the entries at once and note what
 * differs from the file; getters look only at memory. Save sends the noted changes and forgets
 * them once the write succeeds. If the file could not be opened, Save first tries again and merges
 * what it finds under the pending changes.
 */
#include "engine/storage/Preferences.h"

#include <cmath>

#include <memory>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/storage/PreferencesDatabase.h"

namespace engine {

namespace {

constexpr const char* kFileName = "preferences.db";

// The pending changes keep two rules: a key in written is also in entries, and no key is in both
// written and deleted. Save and Adopt look up written keys without checking, so the first rule
// must hold.
struct Store {
    PreferenceEntries entries;
    std::set<std::string, std::less<>> written;
    std::set<std::string, std::less<>> deleted;
    // Set by DeleteAll: the file's old content is to go, whatever it holds.
    bool clearAll = false;
    std::unique_ptr<PreferencesDatabase> database;
    std::filesystem::path file;
    Subscription onPause;
    Subscription onQuit;
    bool reportedNoFile = false;
    std::string reportedProblem;  // the last trouble logged for a store that could not be used
};

// A static inside the function is built on first use, so it does not depend on the order in which
// source files are initialized. The pointer is null before the first use and after a reset.
std::unique_ptr<Store>& Current() {
    static std::unique_ptr<Store> store;
    return store;
}

// Unsaved changes die with the engine, as they would with the process.
const bool kReset = RegisterStaticReset([] { Current().reset(); });

// An empty path stands for "no file": there is no engine or it has no data folder.
std::filesystem::path FileFor(Engine* engine) {
    if (!engine || engine->application().persistentDataPath.empty()) return {};
    return engine->application().persistentDataPath / kFileName;
}

// Says what an open found, once per distinct trouble.
void Report(Store& s, const PreferencesDatabase::OpenResult& opened) {
    if (!opened.keptAside.empty())
        Debug::LogError("Preferences: " + s.file.string() + " could not be read (" + opened.problem +
                        "); kept it as " + opened.keptAside.filename().string() + " and started empty");
    if (opened.database) {
        if (opened.keptAside.empty() && !opened.problem.empty())
            Debug::LogError("Preferences: " + s.file.string() + ": " + opened.problem);
        return;
    }
    // Save may retry often, so the same trouble is logged once until it changes or an open
    // succeeds.
    if (opened.problem == s.reportedProblem) return;
    s.reportedProblem = opened.problem;
    Debug::LogError(
        "Preferences: " + s.file.string() + " cannot be used now (" + opened.problem +
        "); it is left as it is, preferences are kept in memory" +
        (opened.entriesRead ? " (the stored ones were read)" : " (the stored ones could not be read)") +
        " and the next save tries again");
}

// Takes the store's file as it is now: what it holds, under the changes not yet saved.
void Adopt(Store& s, PreferencesDatabase::OpenResult opened) {
    s.database = std::move(opened.database);
    s.reportedProblem.clear();
    PreferenceEntries merged;
    // After DeleteAll the stored values must not come back, so the merge starts empty.
    if (!s.clearAll) merged = std::move(opened.entries);
    for (const auto& key : s.deleted)
        if (auto it = merged.find(key); it != merged.end()) merged.erase(it);
    // Written keys go in last and win. With a=1, b=2, c=3 in the file, a set to 5 and b deleted,
    // the result is a=5, c=3. Values come from the old entries, which is why those are replaced
    // only afterwards.
    for (const auto& key : s.written) merged.insert_or_assign(key, s.entries.find(key)->second);
    s.entries = std::move(merged);
}

Store& S() {
    auto& store = Current();
    if (store) return *store;
    // Stored before the subscriptions are made, so a Save they trigger finds this store instead of
    // building a second one.
    store = std::make_unique<Store>();
    Engine* engine = Engine::TryCurrent();
    store->file = FileFor(engine);
    if (!store->file.empty()) {
        auto opened = PreferencesDatabase::Open(store->file);
        Report(*store, opened);
        // Taken even when no database came back, since the stored values may have been read
        // although the file cannot be used now.
        store->entries = std::move(opened.entries);
        store->database = std::move(opened.database);
    }
    if (engine) {
        store->onPause = engine->applicationPaused().Subscribe([](bool paused) {
            if (paused) Preferences::Save();
        });
        store->onQuit = engine->applicationQuitting().Subscribe([] { Preferences::Save(); });
    }
    return *store;
}

void Put(std::string_view key, PreferenceValue value) {
    Store& s = S();
    auto it = s.entries.find(key);
    if (it == s.entries.end())
        s.entries.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    // A key deleted and then set again is a plain write.
    if (auto d = s.deleted.find(key); d != s.deleted.end()) s.deleted.erase(d);
    s.written.emplace(key);
}

// Null when the key is missing or holds another type: after SetInt("n", 5), GetFloat("n", 1) gives
// 1, while HasKey("n") is true. The pointer leads into the map, so it must be used before the
// entry changes.
template <class T>
const T* Find(std::string_view key) {
    Store& s = S();
    auto it = s.entries.find(key);
    return it == s.entries.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }
void Preferences::SetFloat(std::string_view key, float value) {
    // The store cannot hold a NaN (SQLite keeps it as NULL), and one such entry would make
    // every later save fail with all its changes: refuse it, keep the value there was.
    if (std::isnan(value)) {
        Debug::LogError("Preferences: \"" + std::string(key) + "\" not set: a float that is not a number");
        return;
    }
    Put(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}
float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) {
    Store& s = S();
    return s.entries.find(key) != s.entries.end();
}

void Preferences::DeleteKey(std::string_view key) {
    Store& s = S();
    auto it = s.entries.find(key);
    // An unknown key leaves no trace, so deleting it does not create an unsaved change.
    if (it == s.entries.end()) return;
    s.entries.erase(it);
    if (auto w = s.written.find(key); w != s.written.end()) s.written.erase(w);
    // Once everything is to be cleared, single deletions add nothing.
    if (!s.clearAll) s.deleted.emplace(key);
}

void Preferences::DeleteAll() {
    Store& s = S();
    s.entries.clear();
    s.written.clear();
    s.deleted.clear();
    // The flag also covers keys in the file that could not be read into memory.
    s.clearAll = true;
}

bool Preferences::hasUnsavedChanges() {
    Store& s = S();
    // Values are not compared: setting a key to what it already holds counts as a change, as does
    // DeleteAll on an empty store.
    return s.clearAll || !s.written.empty() || !s.deleted.empty();
}

bool Preferences::Save() {
    Store& s = S();
    if (!s.database && !s.file.empty()) {
        // The file could not be used at start (full disk, no permission, locked): try again,
        // also with nothing to save, so that the stored values come back.
        auto opened = PreferencesDatabase::Open(s.file);
        Report(s, opened);
        // Without a usable file the call still succeeds if there was nothing to save.
        if (!opened.database) return !hasUnsavedChanges();
        Adopt(s, std::move(opened));
    }
    if (!hasUnsavedChanges()) return true;
    if (!s.database) {
        // Logged once per store, as each later Save would hit the same condition.
        if (!s.reportedNoFile) {
            Debug::LogError("Preferences: no store file; changes are kept in memory only");
            s.reportedNoFile = true;
        }
        return false;
    }
    PreferenceChanges changes;
    changes.clearAll = s.clearAll;
    changes.deleted.assign(s.deleted.begin(), s.deleted.end());
    changes.written.reserve(s.written.size());
    for (const auto& key : s.written) changes.written.emplace_back(key, s.entries.find(key)->second);
    std::string error;
    if (!s.database->Write(changes, error)) {
        Debug::LogError("Preferences: save failed: " + error);
        // The pending changes stay as they are, so the next Save sends them again.
        return false;
    }
    // Cleared only after the write succeeded, or a failed save would lose them.
    s.clearAll = false;
    s.written.clear();
    s.deleted.clear();
    return true;
}

// Worked out from the current engine without opening the store; empty when there is no file.
std::filesystem::path Preferences::filePath() { return FileFor(Engine::TryCurrent()); }

}  // namespace engine
