#include "engine/storage/PreferencesDatabase.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace engine {

namespace {

std::function<void(int)>& WriteHook() {
    static std::function<void(int)> hook;
    return hook;
}

enum StoredType { kInt = 1, kFloat = 2, kString = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL) WITHOUT ROWID";

// Runs a statement that returns no rows we need; the error text on failure.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
    bool Prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK; }
};

// Sets the file up for use: WAL, full sync on commit (a save is durable when it returns),
// the table. For an existing file also proves it readable end to end.
bool Configure(sqlite3* db, bool existing, std::string& error) {
    sqlite3_busy_timeout(db, 2000);
    if (existing) {
        // Fails with "file is not a database" on garbage and finds damaged pages.
        Statement check;
        if (!check.Prepare(db, "PRAGMA quick_check")) {
            error = sqlite3_errmsg(db);
            return false;
        }
        int rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) {
            error = sqlite3_errmsg(db);
            return false;
        }
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!text || std::string_view(text) != "ok") {
            error = std::string("integrity check failed: ") + (text ? text : "?");
            return false;
        }
    }
    return Exec(db, "PRAGMA journal_mode=WAL", error) && Exec(db, "PRAGMA synchronous=FULL", error) &&
           Exec(db, kSchema, error);
}

bool LoadAll(sqlite3* db, PreferenceEntries& out, std::string& error) {
    Statement select;
    if (!select.Prepare(db, "SELECT key, type, value FROM preferences")) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
        if (!keyText) continue;
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 0)));
        switch (sqlite3_column_int(select.stmt, 1)) {
            case kInt: out[key] = static_cast<int>(sqlite3_column_int64(select.stmt, 2)); break;
            case kFloat: out[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2)); break;
            case kString: {
                auto v = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2));
                out[key] = std::string(v ? v : "", static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 2)));
                break;
            }
            default: break;  // a row of a kind we never write: skipped
        }
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        out.clear();
        return false;
    }
    return true;
}

sqlite3* OpenFile(const std::filesystem::path& file, int flags, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// Moves the unreadable file (and its journal files) to the first free "<name>.corrupt-N".
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        auto target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) return {};
        for (const char* extra : {"-wal", "-shm"}) {
            auto from = WithSuffix(file, extra);
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, WithSuffix(target, extra), ec);
        }
        return target;
    }
    return {};
}

}  // namespace

PreferencesDatabase::PreferencesDatabase(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

PreferencesDatabase::~PreferencesDatabase() { sqlite3_close(db_); }

void PreferencesDatabase::SetWriteHookForTests(std::function<void(int)> hook) { WriteHook() = std::move(hook); }

PreferencesDatabase::OpenResult PreferencesDatabase::Open(const std::filesystem::path& file) {
    OpenResult result;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    if (std::filesystem::exists(file, ec)) {
        std::string error;
        if (sqlite3* db = OpenFile(file, SQLITE_OPEN_READWRITE, error)) {
            if (Configure(db, true, error) && LoadAll(db, result.entries, error)) {
                result.database.reset(new PreferencesDatabase(db, file));
                return result;
            }
            sqlite3_close(db);
        }
        result.problem = error;
        result.keptAside = MoveAside(file);
        if (result.keptAside.empty()) {
            result.problem += "; it could not be moved aside";
            return result;
        }
    }

    std::string error;
    sqlite3* db = OpenFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (db && Configure(db, false, error)) {
        result.database.reset(new PreferencesDatabase(db, file));
        return result;
    }
    sqlite3_close(db);
    if (!result.problem.empty()) result.problem += "; ";
    result.problem += "no new store could be made: " + error;
    return result;
}

bool PreferencesDatabase::Write(const PreferenceChanges& changes, std::string& error) {
    if (changes.empty()) return true;
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    auto fail = [&] {
        error = sqlite3_errmsg(db_);
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        return false;
    };

    if (changes.clearAll) {
        if (!Exec(db_, "DELETE FROM preferences", error)) {
            std::string ignored;
            Exec(db_, "ROLLBACK", ignored);
            return false;
        }
    }
    if (!changes.deleted.empty()) {
        Statement del;
        if (!del.Prepare(db_, "DELETE FROM preferences WHERE key = ?1")) return fail();
        for (const auto& key : changes.deleted) {
            sqlite3_bind_text(del.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(del.stmt) != SQLITE_DONE) return fail();
            sqlite3_reset(del.stmt);
        }
    }
    if (!changes.written.empty()) {
        Statement put;
        if (!put.Prepare(db_, "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"))
            return fail();
        int rows = 0;
        for (const auto& [key, value] : changes.written) {
            sqlite3_bind_text(put.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (auto* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(put.stmt, 2, kInt);
                sqlite3_bind_int64(put.stmt, 3, *i);
            } else if (auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(put.stmt, 2, kFloat);
                sqlite3_bind_double(put.stmt, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(value);
                sqlite3_bind_int(put.stmt, 2, kString);
                sqlite3_bind_text(put.stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            if (sqlite3_step(put.stmt) != SQLITE_DONE) return fail();
            sqlite3_reset(put.stmt);
            if (WriteHook()) WriteHook()(++rows);
        }
    }
    if (WriteHook()) WriteHook()(-1);
    if (!Exec(db_, "COMMIT", error)) {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

}  // namespace engine
