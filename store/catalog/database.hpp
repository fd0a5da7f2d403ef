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

// A database file read with its write-ahead log but never written: no checkpoint, no shared
// memory file (the log's index is kept in memory). It needs a file it may write (a lock it may
// take): for a catalog on a full disk, and for a damaged file moved aside.
base::Result<sqlite::Connection> open_for_reading(const std::filesystem::path& path);

// The whole database with its log, checked and copied into memory: read in place where it can
// be, else from a copy of both files in the temporary folder (a read-only disk or file), else
// the file alone.
// `without_log` tells when only the file could be read, its log left out.
base::Result<sqlite::Connection> read_into_memory(const std::filesystem::path& path, bool* without_log = nullptr);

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
