#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// A stored preference: exactly one of a 32-bit int, a 32-bit float or a text.
using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

// What one save changes, applied in one transaction: first everything is removed when
// `clearAll`, then `deleted` keys, then `written` entries are stored.
struct PreferenceChanges {
    bool clearAll = false;
    std::vector<std::string> deleted;
    std::vector<std::pair<std::string, PreferenceValue>> written;
    bool empty() const { return !clearAll && deleted.empty() && written.empty(); }
};

// The SQLite file behind Preferences: one table of (key, type, value) in WAL mode, every
// save one transaction, so a crash leaves the previous or the new state and a file that
// opens. Keys are bound as parameters, never spliced into SQL.
class PreferencesDatabase {
public:
    ~PreferencesDatabase();
    PreferencesDatabase(const PreferencesDatabase&) = delete;
    PreferencesDatabase& operator=(const PreferencesDatabase&) = delete;

    struct OpenResult {
        std::unique_ptr<PreferencesDatabase> database;  // null when no file could be made
        PreferenceEntries entries;                      // what the file held
        std::filesystem::path keptAside;                // where an unreadable file was moved
        std::string problem;                            // why it was unreadable, or why none could be made
    };
    // Opens the store at `file`, creating it (and its folder) when missing. A file that is
    // not a readable store is renamed aside (never deleted) and a fresh one is made.
    static OpenResult Open(const std::filesystem::path& file);

    // Applies `changes` in one transaction; false (with `error`) leaves the file as it was.
    bool Write(const PreferenceChanges& changes, std::string& error);

    const std::filesystem::path& file() const { return file_; }

    // Test hook for crash tests: called inside a write after each stored row (with the
    // count so far) and once more with -1 just before the commit.
    static void SetWriteHookForTests(std::function<void(int)> hook);

private:
    PreferencesDatabase(sqlite3* db, std::filesystem::path file);
    sqlite3* db_;
    std::filesystem::path file_;
};

}  // namespace engine
