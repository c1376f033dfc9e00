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

namespace preferences_detail {
class LockWait;
}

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
        std::unique_ptr<PreferencesDatabase> database;  // null when the store cannot be written now
        PreferenceEntries entries;                      // what the file held, when it could be read
        bool entriesRead = false;                       // `entries` are the file's (else unknown)
        std::filesystem::path keptAside;                // where an unreadable file was moved
        std::string problem;                            // what went wrong; empty when all is well
    };
    // Opens the store at `file`, creating it (and its folder) when missing. Only a file that is
    // plainly not a store (SQLite finds no database or a damaged one, or it is not a regular
    // file) is renamed aside as "<name>.corrupt-N" (never deleted) and a fresh one is made.
    // A store that another program holds locked is waited for (a few seconds at most). Any
    // other failure (a full disk, no permission, a lock held too long) leaves the file as it
    // is: `database` is null, `entries` hold what could still be read, and the caller may try
    // again later. Never waits on a named pipe or a device in the file's place.
    static OpenResult Open(const std::filesystem::path& file);

    // Applies `changes` in one transaction; false (with `error`) leaves the file as it was.
    bool Write(const PreferenceChanges& changes, std::string& error);

    const std::filesystem::path& file() const { return file_; }

    // Test hook for crash tests: called inside a write after each stored row (with the
    // count so far) and once more with -1 just before the commit.
    static void SetWriteHookForTests(std::function<void(int)> hook);
    // Test hook for lock tests: called each time an open or a save pauses for a lock held
    // elsewhere, with the count of pauses so far in that open or save.
    static void SetLockWaitHookForTests(std::function<void(int)> hook);

private:
    PreferencesDatabase(sqlite3* db, std::filesystem::path file);
    sqlite3* db_;
    std::filesystem::path file_;
    std::unique_ptr<preferences_detail::LockWait> lockWait_;
};

}  // namespace engine
