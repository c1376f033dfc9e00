// Opening the preferences store: what is set aside, what is waited for, what is left alone.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/storage/PreferencesDatabase.h"
#include "engine/storage/PreferencesSql.h"

namespace engine {

using namespace preferences_detail;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL) WITHOUT ROWID";

constexpr const char* kCompanions[] = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    return fs::path(file.string() + suffix);
}

struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(Connection&& other) noexcept : db(std::exchange(other.db, nullptr)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }
    void Close() {
        sqlite3_close(db);
        db = nullptr;
    }
    sqlite3* Release() { return std::exchange(db, nullptr); }
};

// What one try at opening the store found.
enum class Outcome {
    Ready,        // open, read, writable
    Damaged,      // not a database, or a damaged one: only this is set aside
    Busy,         // another connection or program holds a lock: worth waiting for
    Unavailable,  // anything else (full disk, permission, read-only): left alone for now
};

Outcome FromCode(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Outcome::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::Busy;
        default:
            return Outcome::Unavailable;
    }
}

struct Attempt {
    Outcome outcome = Outcome::Unavailable;
    Connection connection;
    PreferenceEntries entries;
    bool entriesRead = false;
    std::string error;
};

// Records why the last step on the attempt's connection failed, for a failure of the system
// below with its own word for it ("No space left on device", "Permission denied").
void Failed(Attempt& attempt, std::string error = {}) {
    sqlite3* db = attempt.connection.db;
    attempt.outcome = FromCode(sqlite3_extended_errcode(db));
    attempt.error = error.empty() ? sqlite3_errmsg(db) : std::move(error);
    int code = sqlite3_system_errno(db);
    if (attempt.outcome == Outcome::Unavailable && code != 0)
        attempt.error += std::string(": ") + std::strerror(code);
}

// One try: open (creating the file when missing), prove it readable end to end, set it up for
// use (WAL, full sync on commit, so a save is durable when it returns) and read everything.
Attempt TryOpen(const fs::path& file, LockWait& wait) {
    Attempt attempt;
    int rc = sqlite3_open_v2(file.c_str(), &attempt.connection.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3* db = attempt.connection.db;
    if (rc != SQLITE_OK) {
        if (db) {
            Failed(attempt);
        } else {
            attempt.outcome = FromCode(rc);
            attempt.error = sqlite3_errstr(rc);
        }
        return attempt;
    }
    sqlite3_extended_result_codes(db, 1);
    wait.Attach(db);
    {
        // Fails with "file is not a database" on garbage and finds damaged pages.
        Statement check;
        if (!check.Prepare(db, "PRAGMA quick_check") || sqlite3_step(check.stmt) != SQLITE_ROW) {
            Failed(attempt);
            return attempt;
        }
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!text || std::string_view(text) != "ok") {
            attempt.outcome = Outcome::Damaged;
            attempt.error = std::string("integrity check failed: ") + (text ? text : "?");
            return attempt;
        }
    }
    std::string error;
    if (!Exec(db, "PRAGMA journal_mode=WAL", error) || !Exec(db, "PRAGMA synchronous=FULL", error) ||
        !Exec(db, kSchema, error) || !LoadAll(db, attempt.entries, error)) {
        Failed(attempt, error);
        return attempt;
    }
    attempt.entriesRead = true;
    if (sqlite3_db_readonly(db, "main") == 1) {
        attempt.outcome = Outcome::Unavailable;
        attempt.error = "the file cannot be written";
        return attempt;
    }
    attempt.outcome = Outcome::Ready;
    return attempt;
}

// The values of a store that cannot be opened the usual way, read without the shared-memory
// index beside it (which cannot be made on a full disk) and without writing anything.
bool ReadWithoutSharing(const fs::path& file, PreferenceEntries& out, LockWait& wait) {
    Connection connection;
    if (sqlite3_open_v2(file.c_str(), &connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        return false;
    wait.Attach(connection.db);
    std::string error;
    return Exec(connection.db, "PRAGMA locking_mode=EXCLUSIVE", error) &&
           Exec(connection.db, "PRAGMA query_only=1", error) && LoadAll(connection.db, out, error);
}

enum class Kind { Missing, Regular, Other, Unknown };

// What is at `path`, looked at without opening it: opening a named pipe or a device can wait
// forever. A link counts as what it leads to.
Kind Inspect(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::Missing : Kind::Unknown;
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return Kind::Other;  // leads nowhere
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

// Renames without replacing anything already at `to`, even when another program sets a file
// aside at the same moment. False with errno set.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot promise it: look first.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

enum class Moved { Aside, Gone, Failed };

// Moves `file` to the first free "<name>.corrupt-N" (with its journal files when
// `withCompanions`); never deletes anything.
Moved MoveAside(const fs::path& file, bool withCompanions, fs::path& target) {
    for (int n = 1; n < 10000; ++n) {
        target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (RenameNoReplace(file, target)) {
            if (withCompanions)
                for (const char* extra : kCompanions) {
                    auto from = WithSuffix(file, extra);
                    if (Inspect(from) != Kind::Missing) RenameNoReplace(from, WithSuffix(target, extra));
                }
            return Moved::Aside;
        }
        if (errno != EEXIST) break;
    }
    const int reason = errno;
    target.clear();
    errno = reason;
    return reason == ENOENT ? Moved::Gone : Moved::Failed;  // gone: another program moved it first
}

void AddProblem(std::string& problem, const std::string& more) {
    if (!problem.empty()) problem += "; ";
    problem += more;
}

// Sets the store file aside because of `why`; true when the way is clear for a fresh one.
bool SetAside(const fs::path& file, const std::string& why, PreferencesDatabase::OpenResult& result) {
    AddProblem(result.problem, why);
    fs::path target;
    switch (MoveAside(file, true, target)) {
        case Moved::Aside:
            result.keptAside = target;
            return true;
        case Moved::Gone:
            return true;
        case Moved::Failed:
            break;
    }
    result.problem += "; it could not be moved aside: " + std::string(std::strerror(errno));
    return false;
}

}  // namespace

PreferencesDatabase::OpenResult PreferencesDatabase::Open(const fs::path& file) {
    OpenResult result;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    // A named pipe, device, socket or folder in the store's place holds no preferences, and
    // SQLite would fail on it (or wait on it) at every start.
    if (Inspect(file) == Kind::Other && !SetAside(file, "it is not a regular file", result)) return result;
    for (const char* extra : kCompanions) {
        fs::path companion = WithSuffix(file, extra);
        if (Inspect(companion) != Kind::Other) continue;
        fs::path target;
        if (MoveAside(companion, false, target) == Moved::Failed) {
            AddProblem(result.problem,
                       companion.filename().string() + " is not a regular file and could not be moved aside");
            return result;
        }
        if (!target.empty())
            AddProblem(result.problem, companion.filename().string() +
                                           " was not a regular file; kept it as " +
                                           target.filename().string());
    }

    LockWait wait;
    for (;;) {
        Attempt attempt = TryOpen(file, wait);
        switch (attempt.outcome) {
            case Outcome::Ready:
                result.database.reset(new PreferencesDatabase(attempt.connection.Release(), file));
                result.entries = std::move(attempt.entries);
                result.entriesRead = true;
                return result;
            case Outcome::Busy:
                // SQLite gives up at once where waiting could never help this connection
                // (two starts creating the store together): close and start over.
                if (wait.Wait()) continue;
                attempt.error = "another program keeps it locked (" + attempt.error + ")";
                break;
            case Outcome::Damaged:
                if (result.keptAside.empty()) {
                    attempt.connection.Close();
                    if (SetAside(file, attempt.error, result)) continue;
                    return result;
                }
                break;  // a fresh file that does not work either: leave it be
            case Outcome::Unavailable:
                break;
        }
        // Left exactly as it is, for a later try.
        AddProblem(result.problem, attempt.error);
        result.entries = std::move(attempt.entries);
        result.entriesRead = attempt.entriesRead;
        attempt.connection.Close();
        if (!result.entriesRead) {
            result.entries.clear();
            result.entriesRead = ReadWithoutSharing(file, result.entries, wait);
        }
        return result;
    }
}

}  // namespace engine
