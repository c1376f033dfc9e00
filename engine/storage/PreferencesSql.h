#pragma once

// Pieces shared by the opening and the writing of the preferences store. Internal to
// engine/storage.

#include <sqlite3.h>

#include <functional>
#include <string>

#include "engine/storage/PreferencesDatabase.h"

namespace engine::preferences_detail {

enum StoredType { kInt = 1, kFloat = 2, kString = 3 };

// Runs a statement that returns no rows we need; the error text on failure.
bool Exec(sqlite3* db, const char* sql, std::string& error);

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
    bool Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK;
    }
};

// Every row of the table into `out`; false (with `error`, `out` emptied) when it cannot be
// read whole.
bool LoadAll(sqlite3* db, PreferenceEntries& out, std::string& error);

// How long a store waits for another connection or program to let go of it: a fixed number of
// short pauses (about five seconds in all), then the store gives up for now.
class LockWait {
public:
    static constexpr int kMaxWaits = 250;
    // One more pause; false once the budget is spent.
    bool Wait();
    bool Exhausted() const { return waits_ >= kMaxWaits; }
    void Reset() { waits_ = 0; }
    // Makes SQLite pause through this while a lock is held (and give up with it).
    void Attach(sqlite3* db) { sqlite3_busy_handler(db, &LockWait::Handler, this); }

    // Called with the count of the wait before each pause.
    static std::function<void(int)>& HookForTests();

private:
    static int Handler(void* self, int) { return static_cast<LockWait*>(self)->Wait() ? 1 : 0; }
    int waits_ = 0;
};

}  // namespace engine::preferences_detail
