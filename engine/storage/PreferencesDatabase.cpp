/*
 * Applies a batch of preference changes to the SQLite connection it owns, as one transaction.
 * Write claims the write lock, then clears, deletes and stores in that order, so a key both
 * deleted and written ends up stored. Every failure after BEGIN is followed by a ROLLBACK, which
 * lets a later save send the same changes again. The test hooks are shared by the whole process,
 * while each object has its own lock wait budget.
 */
#include "engine/storage/PreferencesDatabase.h"

#include <utility>

#include "engine/storage/PreferencesSql.h"

namespace engine {

using namespace preferences_detail;

namespace {

std::function<void(int)>& WriteHook() {
    static std::function<void(int)> hook;
    return hook;
}

}  // namespace

PreferencesDatabase::PreferencesDatabase(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)), lockWait_(std::make_unique<LockWait>()) {
    // Replaces the handler set while opening, which points at a LockWait local to Open. This one
    // lives as long as the object, so SQLite's pointer to it stays valid.
    lockWait_->Attach(db_);
}

PreferencesDatabase::~PreferencesDatabase() { sqlite3_close(db_); }

void PreferencesDatabase::SetWriteHookForTests(std::function<void(int)> hook) {
    WriteHook() = std::move(hook);
}

void PreferencesDatabase::SetLockWaitHookForTests(std::function<void(int)> hook) {
    LockWait::HookForTests() = std::move(hook);
}

bool PreferencesDatabase::Write(const PreferenceChanges& changes, std::string& error) {
    if (changes.empty()) return true;
    lockWait_->Reset();  // each save gets the whole wait for a lock held elsewhere
    // IMMEDIATE claims the write lock here, so waiting for another writer happens before a row is
    // touched.
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    auto fail = [&] {
        // Copied first, since the ROLLBACK would overwrite the connection's last error.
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
            // SQLITE_STATIC means SQLite keeps the pointer without copying; `changes` holds the
            // text past the step.
            sqlite3_bind_text(del.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(del.stmt) != SQLITE_DONE) return fail();
            // A stepped statement refuses new bindings until it is reset.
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
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then be refused.
    if (!Exec(db_, "COMMIT", error)) {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

}  // namespace engine
