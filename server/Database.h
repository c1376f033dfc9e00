#pragma once

// The server's SQLite file: one connection, statements with bound parameters only, and
// one transaction per backend call, so that a kill leaves the state before or after the
// call, never half of it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) the file in WAL mode; none with `error` set.
    static std::unique_ptr<Database> Open(const std::filesystem::path& file, std::string& error);

    // A statement without parameters or rows; false with `error` set.
    bool Exec(const std::string& sql, std::string& error);

    // A prepared statement; parameters are bound by position from 1.
    class Statement {
    public:
        Statement(Database& db, const std::string& sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool ok() const { return stmt_ != nullptr; }
        // Ready to run again: the rows are ended and the parameters cleared.
        void Reset();
        Statement& Bind(int index, std::int64_t value);
        Statement& Bind(int index, std::string_view text);
        // The next row: true while there is one. Errors end the rows and are kept in `error`.
        bool Step();
        // Runs a statement that returns no rows; false on an error.
        bool Run();
        std::int64_t Int(int column) const;
        std::string Text(int column) const;
        const std::string& error() const { return error_; }

    private:
        sqlite3* db_ = nullptr;
        sqlite3_stmt* stmt_ = nullptr;
        std::string error_;
    };

    // BEGIN IMMEDIATE at construction; rolled back unless Commit succeeded.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool ok() const { return open_; }
        bool Commit(std::string& error);

    private:
        Database& db_;
        bool open_ = false;
    };

    // A text of the key-value table; none when missing.
    std::optional<std::string> Get(std::string_view key);
    bool Put(std::string_view key, std::string_view value, std::string& error);

    const std::filesystem::path& file() const { return file_; }

    // Told as each Transaction ends, committed or rolled back, so that a copy kept in memory
    // can follow what the file holds.
    void OnTransactionEnd(std::function<void(bool committed)> hook) { onTransactionEnd_ = std::move(hook); }

private:
    Database() = default;
    void TransactionEnded(bool committed) {
        if (onTransactionEnd_) onTransactionEnd_(committed);
    }
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::function<void(bool committed)> onTransactionEnd_;
    // The key-value table's two statements, prepared once: every call reads and writes it.
    std::unique_ptr<Statement> get_;
    std::unique_ptr<Statement> put_;
};

}  // namespace server
