/*
 * Wraps SQLite's handles in owning types whose calls return results instead of codes. A Connection
 * prepares statements, and prepare_cached lends them from a pool of idle ones shared with the
 * statements themselves. A Statement's destructor puts its handle back or finalizes it. Closing
 * the connection empties the pool and marks it closed, so a statement still out is finalized when
 * dropped. The connection also decides when the write-ahead log is merged after a commit.
 */
#include "store/sqlite.hpp"

#include <fmt/format.h>

#include <climits>

namespace vantrel_store::sqlite {
namespace {

// Some 32 MiB of log at the usual page size: merging it takes a good part of a second.
constexpr int large_merge_pages = 8192;

std::string_view type_name(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "Integer";
        case SQLITE_FLOAT: return "Real";
        case SQLITE_TEXT: return "Text";
        case SQLITE_BLOB: return "Blob";
        default: return "Null";
    }
}

}  // namespace

// With a handle, the message is that of its latest call, so this must run before anything else is
// called on it.
base::Error error_of(sqlite3* db, int result_code) {
    base::Error e(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result_code));
    e.set_kind(std::string(error_kind), result_code);
    return e;
}

// The low byte of an extended code is the primary one: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
// SQLITE_BUSY. Errors not from SQLite give nothing.
std::optional<int> primary_code(const base::Error& error) {
    if (const auto* e = error.find_kind(error_kind)) return e->code() & 0xff;
    return std::nullopt;
}

void StatementCache::finalize_all() {
    for (auto& [sql, stmt] : idle) sqlite3_finalize(stmt);
    idle.clear();
    closed = true;
}

Connection::~Connection() { (void)close(); }

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        (void)close();
        db_ = o.db_;
        cache_ = std::move(o.cache_);
        // The hook's context is the heap object behind this pointer, so the address registered
        // with SQLite stays good when the connection moves.
        merge_ = std::move(o.merge_);
        o.db_ = nullptr;
    }
    return *this;
}

base::Result<Connection> Connection::open(const std::filesystem::path& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle. It holds the message, so it is read first
        // and closed after.
        auto e = error_of(db, rc);
        sqlite3_close_v2(db);
        return std::unexpected(std::move(e));
    }
    sqlite3_extended_result_codes(db, 1);
    return Connection(db);
}

base::Result<void> Connection::close() {
    if (db_ == nullptr) return {};
    sqlite3* db = db_;
    // Cleared before anything can fail: a second close succeeds and does nothing, and later calls
    // find the connection closed.
    db_ = nullptr;
    if (cache_) cache_->finalize_all();
    // close_v2 defers the close until any leftover statement is finalized: nothing leaks.
    const int rc = sqlite3_close_v2(db);
    if (rc != SQLITE_OK) return std::unexpected(error_of(nullptr, rc));
    return {};
}

// Called by SQLite after a commit, with the log's length in pages. With `merge.pages` at 1000, a
// log of 999 is left alone and one of 1000 is merged. Once `stop` is set, 8191 pages are still
// merged, but 8192 are left and noted in `left`. Any result but SQLITE_OK would make the committed
// statement report an error.
int Connection::merge_after_commit(void* context, sqlite3* db, const char* name, int pages) {
    auto& merge = *static_cast<LogMerge*>(context);
    if (merge.pages <= 0 || pages < merge.pages) return SQLITE_OK;
    // A small merge costs the quit little: only a large one is left.
    if (merge.stop != nullptr && merge.stop->load() && pages >= large_merge_pages) {
        merge.left = true;
        return SQLITE_OK;
    }
    // As SQLite's own hook: a merge that can't finish now is made by a later one.
    (void)sqlite3_wal_checkpoint(db, name);
    return SQLITE_OK;
}

// `stop` is kept as a pointer and read at later commits, so it must outlive them; null means a
// merge is never put off.
void Connection::merge_log_unless(const std::atomic<bool>* stop) {
    if (db_ == nullptr) return;
    if (!merge_) merge_ = std::make_unique<LogMerge>();
    merge_->stop = stop;
    merge_->hooked = true;
    sqlite3_wal_hook(db_, &Connection::merge_after_commit, merge_.get());
}

void Connection::merge_log_every(int pages) {
    if (db_ == nullptr) return;
    // Kept either way, so that a hook set after keeps the number too.
    if (!merge_) merge_ = std::make_unique<LogMerge>();
    merge_->pages = pages;
    // SQLite has one log hook per connection, and its automatic checkpoint uses it: this call
    // would displace merge_after_commit.
    if (!merge_->hooked) sqlite3_wal_autocheckpoint(db_, pages);
}

base::Result<Statement> Connection::prepare(std::string_view sql) {
    if (db_ == nullptr) return base::fail("the catalog is closed");
    if (sql.size() > static_cast<std::size_t>(INT_MAX)) return base::fail("statement too long");
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return std::unexpected(error_of(db_, rc));
    }
    // Blank text or a lone comment compiles without error but to no statement.
    if (stmt == nullptr) return base::fail("empty statement");
    return Statement(db_, stmt);
}

base::Result<Statement> Connection::prepare_cached(const std::string& sql) {
    if (db_ == nullptr) return base::fail("the catalog is closed");
    if (!cache_) cache_ = std::make_shared<StatementCache>();
    if (auto it = cache_->idle.find(sql); it != cache_->idle.end()) {
        sqlite3_stmt* stmt = it->second;
        // Taken out while lent, so two users of one text never share a handle: the second gets a
        // fresh one.
        cache_->idle.erase(it);
        return Statement(db_, stmt, cache_, sql);
    }
    auto fresh = prepare(sql);
    if (!fresh) return fresh;
    // Taken from the uncached statement, whose destructor would otherwise finalize the handle
    // being lent.
    sqlite3_stmt* stmt = std::exchange(fresh->stmt_, nullptr);
    return Statement(db_, stmt, cache_, sql);
}

base::Result<void> Connection::execute_batch(const std::string& sql) {
    if (db_ == nullptr) return base::fail("the catalog is closed");
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Built before the rollback, which would replace the connection's message.
        auto e = error_of(db_, rc);
        // A batch that failed half-way must not leave its transaction open.
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::unexpected(std::move(e));
    }
    return {};
}

std::int64_t Connection::changes() const { return db_ != nullptr ? sqlite3_changes64(db_) : 0; }

Statement::~Statement() {
    if (stmt_ == nullptr) return;
    // Lent by the cache: reset (its read ends), its values cleared, and kept for the next use.
    // Only a few fixed statements are cached, and a second one of a text in use is let go.
    if (cache_ && !cache_->closed && !held_large_ && cache_->idle.size() < 64 && !cache_->idle.contains(sql_)) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        cache_->idle.emplace(std::move(sql_), stmt_);
        return;
    }
    sqlite3_finalize(stmt_);
}

base::Result<void> Statement::bind_one(int index, std::string_view value) {
    // Marks the statement to be finalized rather than pooled, so an idle one doesn't hold on to a
    // large value's memory.
    if (value.size() >= large_value_bytes) held_large_ = true;
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller may drop it after this
    // call.
    const int rc = sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) return std::unexpected(error_of(db_, rc));
    return {};
}

base::Result<void> Statement::bind_one(int index, Unowned value) {
    if (value.text.size() >= large_value_bytes) held_large_ = true;
    // SQLITE_STATIC makes no copy: the text must stay alive and unchanged while it is bound.
    const int rc = sqlite3_bind_text64(stmt_, index, value.text.data(), value.text.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) return std::unexpected(error_of(db_, rc));
    return {};
}

base::Result<void> Statement::bind_one(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) return std::unexpected(error_of(db_, rc));
    return {};
}

base::Result<bool> Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return std::unexpected(error_of(db_, rc));
}

// Rows are passed over unread; stopping at one would keep the statement's read open.
base::Result<void> Statement::run() {
    for (;;) {
        auto row = step();
        if (!row) return std::unexpected(row.error());
        if (!*row) return {};
    }
}

int Statement::column_type(int column) const { return sqlite3_column_type(stmt_, column); }

std::string Statement::column_name(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name != nullptr ? name : "";
}

base::Error Statement::type_error(int column) const {
    base::Error e(fmt::format("Invalid column type {} at index: {}, name: {}", type_name(column_type(column)), column,
                              column_name(column)));
    // Carries SQLite's own mismatch code, so primary_code reports it like an error from the
    // library.
    e.set_kind(std::string(error_kind), SQLITE_MISMATCH);
    return e;
}

base::Result<std::string> Statement::text(int column) const {
    auto view = text_view(column);
    if (!view) return std::unexpected(view.error());
    return std::string(*view);
}

// The view points into SQLite's memory and ends with the next step, reset or finalize; text()
// gives a copy that lasts.
base::Result<std::string_view> Statement::text_view(int column) const {
    // Checked before the value is fetched, because SQLite would convert: an integer 12 would come
    // back as "12". Here it is an error, as is NULL.
    if (column_type(column) != SQLITE_TEXT) return std::unexpected(type_error(column));
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    if (n >= large_value_bytes) held_large_ = true;
    if (p == nullptr) return std::string_view();
    return std::string_view(p, static_cast<std::size_t>(n));
}

base::Result<std::int64_t> Statement::integer(int column) const {
    if (column_type(column) != SQLITE_INTEGER) return std::unexpected(type_error(column));
    return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, column));
}

}  // namespace vantrel_store::sqlite
