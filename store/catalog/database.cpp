#include "store/catalog/database.hpp"

#include "store/catalog/catalog.hpp"
#include "store/catalog/damage.hpp"
#include "store/file_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <fmt/format.h>

namespace vantrel_store::catalog {
namespace {

base::Result<std::string> first_text(sqlite::Connection& connection, const std::string& sql) {
    auto statement = connection.prepare(sql);
    if (!statement) return std::unexpected(statement.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return base::fail("no row");
    return statement->text(0);
}

bool equals_ascii_case_insensitive(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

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
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
        value = -value;
    }
    return value;
}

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
            const int primary = e->code() & 0xff;
            if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return true;
        }
    }
    return false;
}

base::Result<sqlite::Connection> open_database(const std::filesystem::path& path,
                                               const std::function<bool()>& edits_elsewhere) {
    std::error_code ec;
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
    if (version && *version > 1) {
        base::Error e("the catalog was made by a newer version of VANTReL");
        e.set_kind(std::string(newer_kind));
        return std::unexpected(std::move(e));
    }
    if (!version || *version < 1) {
        if (existed && !version && edits_elsewhere && !has_photos_table(*connection) && edits_elsewhere())
            return std::unexpected(damage("the catalog file has no tables"));
        if (auto r = create_tables(*connection); !r) return std::unexpected(r.error());
    }
    if (auto r = create_history_table(*connection); !r) return std::unexpected(r.error());
    return std::move(*connection);
}

base::Result<sqlite::Connection> open_outside_database(const std::filesystem::path& path) {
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

void sync_folder(const std::filesystem::path& folder) {
    file_io::Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return;
    (void)file_io::flush(fd.get());
}

}  // namespace vantrel_store::catalog
