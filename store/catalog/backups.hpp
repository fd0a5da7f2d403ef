#pragma once
// Rolling backups of the catalog, writing a copy on request, checking, restoring and importing.
#include "base/error.hpp"
#include "store/catalog/catalog.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel_store {

// Today's UTC date as "2026-03-07".
std::string date_stamp();

}  // namespace vantrel_store

namespace vantrel_store::catalog::backups {

inline constexpr std::string_view log_target = "vantrel_store::catalog::backups";

// "YYYY-MM-DD" of the UTC day that holds `ms` (milliseconds since the Unix epoch).
std::string utc_date(std::int64_t ms);
// The same for the Monday of that day's week.
std::string utc_monday(std::int64_t ms);

std::string session_name(std::int64_t ms);
std::string daily_name(std::int64_t ms);
std::string weekly_name(std::int64_t ms);
std::string before_restore_name(std::int64_t ms);

// A consistent copy of the open catalog at `destination`, replacing any file there. Refuses a
// destination directly in the catalog's own folder, where the live files are.
base::Result<void> write_backup(Catalog& catalog, const std::filesystem::path& destination);

// The number of a session backup's name; none for other names.
std::optional<std::int64_t> session_number(const std::filesystem::path& path);
// The name of this open's session backup: `now`, or one above the newest session backup when
// the clock reads earlier, so that a clock set back can't make a new backup sort oldest.
std::string next_session_name(const std::filesystem::path& catalog_folder, std::int64_t now);

// The file in "Backups" that names the newest backup of a catalog that passed the full check.
inline constexpr std::string_view checked_marker_name = ".newest-checked";
// The name it holds, or nothing; `folder` is the "Backups" folder.
std::string read_checked_marker(const std::filesystem::path& folder);

// Free space that a backup taken at open leaves on its disk, for the session's edits (their
// journal lines and the database's log).
inline constexpr std::uint64_t edits_reserve_bytes = 8ull << 20;

struct OpenTimeBackups {
    // False when an integrity check failed: then the journal must be kept.
    bool known_good = true;
    // The failed check's text ("integrity_check: ...").
    std::optional<std::string> damage;
    // Empty when no session backup could be made; `problem` says why, `problem_kind` of which kind
    // it is ("room" when a copy wouldn't fit, "write" when writing one failed).
    std::filesystem::path session;
    std::optional<std::string> problem;
    std::string problem_kind;
};

// The backups taken when the catalog opens (session always; daily and weekly when missing, after an
// integrity check of the live catalog), then pruning, which never removes a backup made by this
// open nor the newest one of a catalog that passed the full check. A backup that can't be made,
// or would leave less than the reserve free, is skipped and said in `problem`: the open goes on
// and keeps its journal.
base::Result<OpenTimeBackups> take_open_time_backups(Catalog& catalog, std::int64_t now);

// Whether the disk that holds `folder` has less room than twice the reserve.
bool short_of_room(const std::filesystem::path& folder);

// Free space below which the catalog's disk counts as full: a save's journal line and the pages of
// the database's log for it wouldn't fit.
inline constexpr std::uint64_t full_below_bytes = 64 * 1024;
// "the catalog's disk is full (12 KB free)" while the disk that holds `folder` is full; none when
// there is room, or the disk can't be asked.
std::optional<std::string> disk_full(const std::filesystem::path& folder);

// The file in "Backups" that holds the kind of backup problem last said.
inline constexpr std::string_view problem_told_name = ".problem-told";
// Whether the open's backup problem is news: said once for each kind of problem, and again only
// once a backup was made in between. Never while `may_tell` is false (a start that says edits
// can't be saved says more), so that it is said at a later start instead.
bool problem_is_news(const std::filesystem::path& catalog_folder, const OpenTimeBackups& taken, bool may_tell);

// Why a copy of the catalog shouldn't be written into `folder` now (the disk too full for it and
// the reserve); none when there is room.
std::optional<std::string> no_room_for_copy(Catalog& catalog, const std::filesystem::path& folder);

// Whether a file can serve as a catalog.
base::Result<void> check_backup(const std::filesystem::path& path);

// Replaces the catalog by a backup and opens it anew into `slot`. A backup that fails its check,
// or a failed safety copy of the live catalog, leaves the live catalog open in `slot`; after that
// the slot is empty on failure.
base::Result<void> restore(std::optional<Catalog>& slot, const std::filesystem::path& backup);

}  // namespace vantrel_store::catalog::backups
