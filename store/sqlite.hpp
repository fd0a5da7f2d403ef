#pragma once
// A small RAII layer over SQLite: a connection, prepared statements with bound values, and
// SQLite failures as errors of kind "sqlite" whose code is the extended result code.
#include "base/error.hpp"

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace vantrel_store::sqlite {

inline constexpr std::string_view error_kind = "sqlite";

// The error for a failed call on `db` (null when there is no connection to ask).
base::Error error_of(sqlite3* db, int result_code);
// The primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...) of the first SQLite error in the
// chain, or none.
std::optional<int> primary_code(const base::Error& error);

class Statement;

// Statements of the hot paths (one photo's load and save among thousands), kept prepared for the
// next use: preparing costs more than running them. Shared with the statements it lent out, so
// that one outliving its connection is finalized instead of returned.
struct StatementCache {
    std::unordered_map<std::string, sqlite3_stmt*> idle;
    bool closed = false;
    void finalize_all();
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(Connection&& o) noexcept : db_(o.db_), cache_(std::move(o.cache_)), merge_(std::move(o.merge_)) {
        o.db_ = nullptr;
    }
    Connection& operator=(Connection&& o) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // sqlite3_open_v2 with the given flags (SQLITE_OPEN_*).
    static base::Result<Connection> open(const std::filesystem::path& path, int flags);

    base::Result<Statement> prepare(std::string_view sql);
    // The same for a fixed statement run often: prepared once, reset and kept after each use.
    base::Result<Statement> prepare_cached(const std::string& sql);
    // Runs fixed statements that bind nothing (schema batches, pragmas without values).
    base::Result<void> execute_batch(const std::string& sql);
    // Rows changed by the most recent INSERT, UPDATE or DELETE.
    std::int64_t changes() const;
    bool is_open() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    // Closes now; an error leaves nothing open either.
    base::Result<void> close();

    // The log is merged into the file after a commit, as SQLite's own merge does, except once
    // `stop` is set: a quit doesn't wait for a large merge, which the next open makes.
    void merge_log_unless(const std::atomic<bool>* stop);
    // Merged once it holds this many pages (SQLite's wal_autocheckpoint).
    void merge_log_every(int pages);
    // Whether a merge was left for the next open.
    bool merge_left() const { return merge_ && merge_->left; }

private:
    struct LogMerge {
        const std::atomic<bool>* stop = nullptr;
        int pages = 1000;  // SQLite's own default
        bool hooked = false;
        bool left = false;
    };
    static int merge_after_commit(void* merge, sqlite3* db, const char* name, int pages);

    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
    std::shared_ptr<StatementCache> cache_ = std::make_shared<StatementCache>();
    // Apart from the connection: SQLite holds its address.
    std::unique_ptr<LogMerge> merge_;
};

// A text bound without a copy: it must stay as it is until the statement has run.
struct Unowned {
    std::string_view text;
};

class Statement {
public:
    ~Statement();
    Statement(Statement&& o) noexcept
        : held_large_(o.held_large_), db_(o.db_), stmt_(o.stmt_), cache_(std::move(o.cache_)), sql_(std::move(o.sql_)) {
        o.stmt_ = nullptr;
    }
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds parameters ?1, ?2, ... in order: integers as INTEGER, strings as TEXT.
    template <class... A>
    base::Result<void> bind(const A&... values) {
        int index = 0;
        base::Result<void> result;
        ((result ? void(result = bind_one(++index, values)) : void()), ...);
        return result;
    }

    // Advances: true with a row to read, false when done.
    base::Result<bool> step();
    // Steps until done (statements that give no rows).
    base::Result<void> run();

    int column_type(int column) const;
    std::string column_name(int column) const;
    // A column read as its declared kind; a value of another SQLite type is an error.
    base::Result<std::string> text(int column) const;
    // The same text without a copy: it stays valid only until the statement steps or resets.
    base::Result<std::string_view> text_view(int column) const;
    base::Result<std::int64_t> integer(int column) const;

private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Statement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<StatementCache> cache, std::string sql)
        : db_(db), stmt_(stmt), cache_(std::move(cache)), sql_(std::move(sql)) {}

    base::Result<void> bind_one(int index, std::string_view value);
    base::Result<void> bind_one(int index, Unowned value);
    base::Result<void> bind_one(int index, const std::string& value) { return bind_one(index, std::string_view(value)); }
    base::Result<void> bind_one(int index, const char* value) { return bind_one(index, std::string_view(value)); }
    base::Result<void> bind_one(int index, std::int64_t value);
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, std::int64_t> && !std::is_same_v<I, bool>)
    base::Result<void> bind_one(int index, I value) {
        return bind_one(index, static_cast<std::int64_t>(value));
    }
    base::Error type_error(int column) const;

    // SQLite keeps the room of a statement's values after a reset: one that held or was given a large value
    // is let go rather than kept in the cache, or that room would stay taken.
    static constexpr int large_value_bytes = 1 << 20;
    mutable bool held_large_ = false;

    sqlite3* db_;
    sqlite3_stmt* stmt_;
    std::shared_ptr<StatementCache> cache_;  // set when it goes back there after use
    std::string sql_;
};

}  // namespace vantrel_store::sqlite
