/*
 * Runs plain SQL, reads the whole preferences table into a map, and paces the waits for a lock.
 * Exec and LoadAll report failure as false plus an error text. SQLite's busy handler and direct
 * calls to Wait spend the same counter, so together they cannot exceed one budget.
 */
#include "engine/storage/PreferencesSql.h"

#include <chrono>
#include <thread>

namespace engine::preferences_detail {

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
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
        // The length is asked for after the text, so it measures the UTF-8 form and keeps a NUL
        // inside the key.
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 0)));
        switch (sqlite3_column_int(select.stmt, 1)) {
            case kInt:
                out[key] = static_cast<int>(sqlite3_column_int64(select.stmt, 2));
                break;
            case kFloat:
                out[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2));
                break;
            case kString: {
                auto v = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2));
                out[key] =
                    std::string(v ? v : "", static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 2)));
                break;
            }
            default:
                break;  // a row of a kind we never write: skipped
        }
    }
    // Another ending means a partial read, which must not pass for the whole store.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        out.clear();
        return false;
    }
    return true;
}

std::function<void(int)>& LockWait::HookForTests() {
    static std::function<void(int)> hook;
    return hook;
}

// 250 pauses of 20 ms make about 5 s; the 251st call since a Reset returns false at once.
bool LockWait::Wait() {
    if (Exhausted()) return false;
    ++waits_;
    if (HookForTests()) HookForTests()(waits_);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}

}  // namespace engine::preferences_detail
