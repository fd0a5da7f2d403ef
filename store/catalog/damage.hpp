#pragma once
// Damage that SQLite doesn't report: a catalog file that is gone, empty or without tables, or a
// write-ahead log it would quietly throw away. Each is damage only while edits are kept
// elsewhere (a backup with rows, or the journal); a first open finds none.
#include "base/error.hpp"
#include "store/catalog/journal.hpp"
#include "store/sqlite.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vantrel_store::catalog {

// An error that counts as damage (`is_damaged` holds).
base::Error damage(std::string text);

// Whether the journal holds a record, or any backup's rows hold edits.
bool edits_kept_elsewhere(const std::filesystem::path& folder, bool journal_has_records);

// The damage found before the database is opened: the file missing or empty, or its log with a
// header that SQLite would ignore. `edits_elsewhere` is asked only when something is wrong.
// Anything but a regular file in the place of either (a folder, a FIFO, a device, a socket) is
// damage whatever else holds edits: SQLite can't open it, or would wait on it for ever.
std::optional<base::Error> damage_before_open(const std::filesystem::path& database,
                                              const std::function<bool()>& edits_elsewhere);

// Whether the database holds the photos table (a file without one has lost its schema).
bool has_photos_table(sqlite::Connection& connection);

// "PRAGMA wal_checkpoint(TRUNCATE)": the log merged into the database file and emptied.
base::Result<void> checkpoint(sqlite::Connection& connection);

}  // namespace vantrel_store::catalog
