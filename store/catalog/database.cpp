/*
 * Opens SQLite databases for the catalog in several ways, each with its own limits on what may be
 * written or followed, and tells damage from other failures. The catalog itself goes through
 * settings, then a quick check, then its schema version, then its tables, and a failure at one of
 * these ends the opening before the later ones. Reading without changing goes through a chain of
 * fallbacks that ends in a checked copy in memory, which no longer depends on the file it came
 * from. Damage travels as a kind or an SQLite code inside the error, so callers pass errors on
 * with their source chain for is_damaged to find it.
 */
#include "store/catalog/database.hpp"

#include "store/catalog/catalog.hpp"
#include "store/catalog/damage.hpp"
#include "base/log.hpp"
#include "store/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <fmt/format.h>

namespace vantrel_store::catalog {
namespace {

// A query that gives no row is an error here, so a caller gets either text or a reason.
base::Result<std::string> first_text(sqlite::Connection& connection, const std::string& sql) {
    auto statement = connection.prepare(sql);
    if (!statement) return std::unexpected(statement.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return base::fail("no row");
    return statement->text(0);
}

// Folds A to Z and nothing else, so the locale has no say in the answer.
bool equals_ascii_case_insensitive(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// A sign alone, such as "-", is refused, since nothing is left after it is removed; "+7" gives 7
// and "007" does too.
std::optional<std::int64_t> parse_decimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // Accumulate towards the negative side so that the lowest value fits.
    std::int64_t value = 0;
    for (const char c : text) {
        const int digit = c - '0';
        // Tests before multiplying, as signed overflow is undefined. With value at
        // -922337203685477580, digit 8 gives the bound -922337203685477580 and passes, reaching
        // the lowest value exactly; digit 9 gives -922337203685477579 and is refused.
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart: "9223372036854775808" stops here, while
        // the same digits after a minus are accepted.
        if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
        value = -value;
    }
    return value;
}

// A failed query, a missing row and text that isn't a number all come back as none, so none alone
// doesn't prove that the database is new.
std::optional<std::int64_t> schema_version(sqlite::Connection& connection) {
    auto text = first_text(connection, "SELECT value FROM meta WHERE key = 'schema'");
    if (!text) return std::nullopt;
    return parse_decimal(*text);
}

base::Result<void> pragma_check(sqlite::Connection& connection, std::string_view check) {
    auto answer = first_text(connection, fmt::format("PRAGMA {}", check));
    if (!answer) return std::unexpected(answer.error());
    if (*answer == "ok") return {};
    base::Error e(fmt::format("{}: {}", check, *answer));
    e.set_kind(std::string(check_failed_kind));
    return std::unexpected(std::move(e));
}

bool is_damaged(const base::Error& error) {
    for (const base::Error* e = &error; e != nullptr; e = e->source()) {
        if (e->kind() == check_failed_kind) return true;
        if (e->kind() == sqlite::error_kind) {
            // Extended result codes keep the primary code in their low byte: 267 & 0xff is 11,
            // SQLITE_CORRUPT.
            const int primary = e->code() & 0xff;
            if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return true;
        }
    }
    return false;
}

base::Result<sqlite::Connection> open_database(const std::filesystem::path& path,
                                               const std::function<bool()>& edits_elsewhere) {
    std::error_code ec;
    // Asked before opening, because opening creates a missing file and the answer would then be
    // yes every time.
    const bool existed = std::filesystem::exists(path, ec);
    auto connection = sqlite::Connection::open(
        path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
    if (!connection) return std::unexpected(connection.error());
    (void)connection->execute_batch("PRAGMA locking_mode = EXCLUSIVE;");
    auto mode = first_text(*connection, "PRAGMA journal_mode = WAL");
    if (!mode) return std::unexpected(mode.error());
    if (!equals_ascii_case_insensitive(*mode, "wal"))
        return base::fail(fmt::format("couldn't switch to write-ahead logging ({})", *mode));
    if (auto r = connection->execute_batch("PRAGMA synchronous = FULL;"); !r) return std::unexpected(r.error());
    if (existed) {
        if (auto r = pragma_check(*connection, "quick_check"); !r) return std::unexpected(r.error());
    }
    const auto version = schema_version(*connection);
    // Version 2 or above stops here, before any table is created in a file with a layout this code
    // doesn't know; 1 passes on.
    if (version && *version > 1) {
        base::Error e("the catalog was made by a newer version of VANTReL");
        e.set_kind(std::string(newer_kind));
        return std::unexpected(std::move(e));
    }
    if (!version || *version < 1) {
        // The callback is asked last, when an existing file has neither a readable version nor a
        // photos table. Without a callback such a file is given tables like a new one.
        if (existed && !version && edits_elsewhere && !has_photos_table(*connection) && edits_elsewhere())
            return std::unexpected(damage("the catalog file has no tables"));
        if (auto r = create_tables(*connection); !r) return std::unexpected(r.error());
    }
    if (auto r = create_history_table(*connection); !r) return std::unexpected(r.error());
    return std::move(*connection);
}

namespace {

// Appends to the name itself, where /= would add a folder level: "a.db" becomes "a.db-wal".
std::filesystem::path with_ending(std::filesystem::path path, std::string_view ending) { return path += ending; }

// Links are followed, so a link to a FIFO is refused as well; a failed stat counts as missing.
bool regular_or_missing(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

}  // namespace

base::Result<sqlite::Connection> open_outside_database(const std::filesystem::path& path) {
    // SQLite opens the file and its logs without O_NONBLOCK: a FIFO chosen, or one among the
    // backups, would hold the store thread for ever.
    if (struct stat st {}; ::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::unexpected(base::os_error(EISDIR));
        if (!S_ISREG(st.st_mode)) return base::fail("not a regular file");
    }
    for (const char* log : {"-wal", "-shm", "-journal"})
        if (!regular_or_missing(with_ending(path, log))) return base::fail("its log is not a regular file");
    auto connection = sqlite::Connection::open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (!connection) return std::unexpected(connection.error());
    sqlite3* db = connection->handle();
    int ignored = 0;
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &ignored) != SQLITE_OK ||
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &ignored) != SQLITE_OK ||
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &ignored) != SQLITE_OK)
        return base::fail("couldn't make the connection defensive");
    return std::move(*connection);
}

base::Result<sqlite::Connection> open_for_reading(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return base::fail("there is no catalog file");
    // SQLite opens the log beside the file too: a FIFO there would be waited on for ever.
    if (!regular_or_missing(with_ending(path, "-wal")) || !regular_or_missing(with_ending(path, "-shm")))
        return base::fail("its log is not a regular file");
    // No create flag: a file that vanishes after the test above gives an error, not a new empty
    // database.
    auto connection = sqlite::Connection::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (!connection) return std::unexpected(connection.error());
    int ignored = 0;
    // Closing would merge the log into the file: on a full disk that can stop half-way.
    if (sqlite3_db_config(connection->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &ignored) != SQLITE_OK)
        return base::fail("couldn't keep the catalog's log as it is");
    (void)sqlite3_db_config(connection->handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, &ignored);
    // Set before the first read: the log's index then lives in memory, not in a "-shm" file.
    if (auto r = connection->execute_batch("PRAGMA locking_mode = EXCLUSIVE;"); !r) return std::unexpected(r.error());
    // SQLite puts off reading the file until a statement needs it. This read brings out a lock,
    // header or log failure here, where read_into_memory can still choose another way.
    auto first_read = connection->prepare("PRAGMA schema_version");
    if (!first_read) return std::unexpected(first_read.error());
    if (auto r = first_read->step(); !r) return std::unexpected(r.error());
    return std::move(*connection);
}

namespace {

base::Result<sqlite::Connection> checked_copy_in_memory(sqlite::Connection& file) {
    if (auto r = pragma_check(file, "quick_check"); !r) return std::unexpected(r.error());
    auto memory = sqlite::Connection::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (!memory) return std::unexpected(memory.error());
    sqlite3_backup* copy = sqlite3_backup_init(memory->handle(), "main", file.handle(), "main");
    if (copy == nullptr) return base::fail(sqlite3_errmsg(memory->handle()));
    // -1 copies all pages in one step, so success is SQLITE_DONE. The backup is finished before
    // the result is tested, which releases it on both paths.
    const int stepped = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    if (stepped != SQLITE_DONE) return std::unexpected(sqlite::error_of(nullptr, stepped));
    return std::move(*memory);
}

// A private folder in the temporary folder, removed with everything in it when dropped.
class ScratchFolder {
public:
    // mkdtemp replaces the X's in place. The path is kept on success alone, so an empty path means
    // there is no folder, and the destructor then removes nothing.
    ScratchFolder() {
        std::error_code ec;
        auto pattern = (std::filesystem::temp_directory_path(ec) / "vantrel-read-XXXXXX").string();
        if (ec) return;
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // Two copies would own one folder, and the first to go would delete it under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The file as it is, ignoring its log: all that is left when neither can be read together.
base::Result<sqlite::Connection> open_immutable(const std::filesystem::path& path) {
    // `immutable` can be given only as a URI parameter, so the path is percent-encoded: a "?" or
    // "#" in a name would otherwise end it. "a b?.db" becomes "a%20b%3F.db".
    std::string uri = "file:";
    for (const unsigned char ch : path.native()) {
        if (std::isalnum(ch) || std::string_view("/-_.~").find(static_cast<char>(ch)) != std::string_view::npos)
            uri.push_back(static_cast<char>(ch));
        else
            uri += fmt::format("%{:02X}", ch);
    }
    uri += "?mode=ro&immutable=1";
    return sqlite::Connection::open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
}

}  // namespace

base::Result<sqlite::Connection> read_into_memory(const std::filesystem::path& path, bool* without_log) {
    auto in_place = open_for_reading(path);
    if (in_place) return checked_copy_in_memory(*in_place);
    // A copy of a damaged file would be just as damaged, so the fallbacks are for other failures,
    // such as a file that can't be written.
    if (is_damaged(in_place.error())) return std::unexpected(in_place.error());
    base::log::info(log_target, "Catalog {} read from a copy: {}", path_text(path), in_place.error().full());
    {
        // Outlives the connection opened inside the lambda, so the copy is closed before its
        // folder is removed.
        const ScratchFolder scratch;
        auto copied = [&]() -> base::Result<sqlite::Connection> {
            if (scratch.path().empty()) return base::fail("no temporary folder");
            const auto copy = scratch.path() / path.filename();
            std::error_code ec;
            std::filesystem::copy_file(path, copy, ec);
            if (ec) return std::unexpected(base::os_error(ec.value()));
            const auto wal = with_ending(path, "-wal");
            // SQLite finds a log by the database's name, so the copied log is named after the
            // copy. A missing log is no failure.
            const auto wal_copy = with_ending(copy, "-wal");
            if (std::filesystem::is_regular_file(wal, ec)) {
                std::filesystem::copy_file(wal, wal_copy, ec);
                if (ec) return std::unexpected(base::os_error(ec.value()));
            }
            auto file = open_for_reading(copy);
            if (!file) return std::unexpected(file.error());
            return checked_copy_in_memory(*file);
        }();
        // Damage found in the copy is final too: falling through would show the file without its
        // log and hide what was found.
        if (copied || is_damaged(copied.error())) return copied;
        base::log::warn(log_target, "Catalog {} read without its log: {}", path_text(path), copied.error().full());
    }
    auto file = open_immutable(path);
    if (!file) return std::unexpected(file.error());
    // Set before the check, so it holds even if that fails. It is never set to false here; the
    // caller starts it off.
    if (without_log) *without_log = true;
    return checked_copy_in_memory(*file);
}

// An empty path, as the parent of a bare file name gives, means the current folder.
void sync_folder(const std::filesystem::path& folder) {
    file_io::Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return;
    (void)file_io::flush(fd.get());
}

}  // namespace vantrel_store::catalog
