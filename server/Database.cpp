/*
 * Wraps one SQLite connection with a small key and value table, prepared statements and
 * transactions. Open creates the file and the table; Get and Put then each keep one prepared
 * statement for reuse. A Transaction begins when constructed and rolls back when destroyed unless
 * Commit succeeded, so callers can simply return on an error. Failures come back as false or an
 * empty result, with SQLite's message kept as text.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include <system_error>

namespace server {

Database::~Database() {
    // The statements first: a connection with statements left open does not close.
    get_.reset();
    put_.reset();
    // Also runs when Open gives up, as a failed open can still leave a handle to close.
    sqlite3_close(db_);
}

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // An error here is not reported on its own; without the directory the open below fails.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::unique_ptr<Database> db(new Database());
    db->file_ = file;
    // NOFOLLOW makes SQLite refuse a path that is a symbolic link.
    if (sqlite3_open_v2(file.c_str(), &db->db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        // SQLite normally hands back a handle even on failure, and it carries the message. The
        // text is copied before the return destroys the connection.
        error = db->db_ ? sqlite3_errmsg(db->db_) : "cannot open";
        return nullptr;
    }
    // Waits up to 5 seconds for another connection's lock. Set first, so the statements below wait
    // too.
    sqlite3_busy_timeout(db->db_, 5000);
    // In WAL mode NORMAL syncs at checkpoints, not at every commit: a committed call survives
    // the game crashing or being killed, and the file is never left corrupt; only a power cut
    // or a crash of the machine itself may lose the last calls before it.
    if (!db->Exec("PRAGMA journal_mode=WAL", error) || !db->Exec("PRAGMA synchronous=NORMAL", error) ||
        !db->Exec("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)", error)) {
        return nullptr;
    }
    return db;
}

bool Database::Exec(const std::string& sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_);
    // SQLite allocated the message, so its own free must release it; null is allowed.
    sqlite3_free(message);
    return false;
}

std::optional<std::string> Database::Get(std::string_view key) {
    if (!get_ || !get_->ok())
        get_ = std::make_unique<Statement>(*this, "SELECT value FROM meta WHERE key = ?1");
    Statement& s = *get_;
    s.Reset();
    s.Bind(1, key);
    std::optional<std::string> value;
    if (s.Step()) value = s.Text(0);
    // Ends the read at once; a statement left on a row would keep its read open. The value is
    // already a copy.
    s.Reset();
    return value;
}

bool Database::Put(std::string_view key, std::string_view value, std::string& error) {
    if (!put_ || !put_->ok())
        put_ = std::make_unique<Statement>(*this,
                                           "INSERT INTO meta (key, value) VALUES (?1, ?2) "
                                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement& s = *put_;
    s.Reset();
    s.Bind(1, key).Bind(2, value);
    const bool ran = s.Run();
    // Taken before the reset, which clears the message.
    if (!ran) error = s.error();
    s.Reset();
    return ran;
}

Database::Statement::Statement(Database& db, const std::string& sql) : db_(db.db_) {
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt_);
        // A null statement marks a failed prepare: binding then does nothing, and Step and Run
        // return false, so a chain of calls needs checking just once at its end.
        stmt_ = nullptr;
    }
}

Database::Statement::~Statement() { sqlite3_finalize(stmt_); }

void Database::Statement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // A reset alone keeps the old bound values.
    sqlite3_clear_bindings(stmt_);
    error_.clear();
}

Database::Statement& Database::Statement::Bind(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Database::Statement& Database::Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as a dumped ride may be
    // gone before Run.
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

// False means either no more rows or a failure; a failure sets the error text.
bool Database::Statement::Step() {
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
    return false;
}

// Runs a single step, so a statement that yields a row counts as done too.
bool Database::Statement::Run() {
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    error_ = sqlite3_errmsg(db_);
    return false;
}

std::int64_t Database::Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Database::Statement::Text(int column) const {
    // The text is fetched before its length, since the fetch may convert the value and change its
    // size. A NULL column becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

Database::Transaction::Transaction(Database& db) : db_(db) {
    std::string error;
    // IMMEDIATE takes the write lock at the start, so a read followed by a write in the
    // transaction has no other writer in between. SQLite refuses a BEGIN inside an open
    // transaction, so these must not be nested.
    open_ = db_.Exec("BEGIN IMMEDIATE", error);
}

Database::Transaction::~Transaction() {
    if (!open_) return;
    std::string error;
    db_.Exec("ROLLBACK", error);
    db_.TransactionEnded(false);
}

bool Database::Transaction::Commit(std::string& error) {
    if (!open_) {
        error = "no transaction";
        return false;
    }
    // A failed commit leaves open_ set, so the destructor still rolls back.
    if (!db_.Exec("COMMIT", error)) return false;
    open_ = false;
    db_.TransactionEnded(true);
    return true;
}

}  // namespace server
