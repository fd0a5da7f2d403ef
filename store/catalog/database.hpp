#pragma once
// Opening the catalog database and telling a damaged database from other failures.
#include "base/error.hpp"
#include "store/sqlite.hpp"

#include <filesystem>
#include <functional>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel_store::catalog {

inline constexpr std::string_view check_failed_kind = "check_failed";

// The catalog file, read-write and created when missing, in exclusive locking mode with
// write-ahead logging and full synchronous writes; an existing file must pass a quick check.
// An existing file without tables is damage when `edits_elsewhere` says edits are kept in the
// backups or the journal: its tables were lost, not never made.
base::Result<sqlite::Connection> open_database(const std::filesystem::path& path,
                                               const std::function<bool()>& edits_elsewhere = {});

// A file from outside (a backup, a file to restore or import), read-only, with SQLite's defensive
// settings: no schema-defined functions trusted, no extension loading, no writable schema.
base::Result<sqlite::Connection> open_outside_database(const std::filesystem::path& path);

// "PRAGMA integrity_check" or "PRAGMA quick_check": succeeds when the first row reads "ok".
base::Result<void> pragma_check(sqlite::Connection& connection, std::string_view check);

// True when the chain holds a failed check or an SQLite corruption / not-a-database failure.
bool is_damaged(const base::Error& error);

// "schema" from the meta table as a signed decimal number; none for anything unreadable.
std::optional<std::int64_t> schema_version(sqlite::Connection& connection);

// A signed 64-bit decimal number: optional sign, digits only, no overflow.
std::optional<std::int64_t> parse_decimal(std::string_view text);

// fsync of a folder, retried while interrupted; errors are ignored.
void sync_folder(const std::filesystem::path& folder);

}  // namespace vantrel_store::catalog
