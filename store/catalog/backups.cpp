/*
 * Writes, names, prunes and checks backup copies of the catalog database. At an open,
 * take_open_time_backups writes a session copy, runs the full integrity check, adds the daily and
 * weekly copies if it passed, and then prunes each kind. Every copy goes through write_backup,
 * which builds it under a temporary name and renames it into place. A marker file names the newest
 * session copy of a catalog that passed the check, and pruning spares it across opens.
 */
#include "store/catalog/backups.hpp"

#include "base/files.hpp"
#include "base/own_files.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "core/os/free_space.hpp"
#include "store/catalog/database.hpp"
#include "store/file_io.hpp"
#include "store/time.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>
#include <limits>
#include <system_error>
#include <vector>

namespace vantrel_store {
namespace {

// Rounds down where C++ division rounds toward zero: -1 / 146097 gives 0 with a remainder, and the
// step down makes it -1. Dates before the shifted epoch need this.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 to a proleptic Gregorian date.
std::string date_of_day(std::int64_t days) {
    // Years are counted from March here, so the leap day falls at a year's end and month lengths
    // follow one formula. Day 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10,
    // hence day 1, month 1. January and February belong to the next calendar year, so the year is
    // 369 + 1600 + 1 = 1970.
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

}  // namespace

std::string date_stamp() { return catalog::backups::utc_date(now_ms()); }

}  // namespace vantrel_store

namespace vantrel_store::catalog::backups {
namespace {

constexpr std::int64_t ms_per_day = 86'400'000;

// Rounds down for times before 1970 too: -1 ms gives day -1 and not day 0.
std::int64_t day_of(std::int64_t ms) { return ms >= 0 ? ms / ms_per_day : -((-ms + ms_per_day - 1) / ms_per_day); }

std::filesystem::path backups_folder(const Catalog& catalog) { return catalog.folder / backups_folder_name; }

// Any failure of stat counts as missing, not only an absent file. Links are followed, so one that
// leads nowhere is missing as well.
bool exists_by_metadata(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The parent folder compared as the file system sees it, links and ".." resolved.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec1, ec2;
    const auto ca = std::filesystem::weakly_canonical(a, ec1);
    const auto cb = std::filesystem::weakly_canonical(b, ec2);
    if (ec1 || ec2) return false;
    return ca == cb;
}

// Reopens the finished copy to flush it, so that write_backup renames it only after its content
// was flushed. A failing close is reported too, since it can be the first sign of a failed write.
base::Result<void> flush_file(const std::filesystem::path& path) {
    file_io::Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd.valid()) return std::unexpected(base::os_error(errno));
    if (auto r = file_io::flush(fd.get()); !r) return r;
    if (fd.close() != 0) return std::unexpected(base::os_error(errno));
    return {};
}

// "608 KB", "1.3 MB".
std::string size_text(std::uint64_t bytes) {
    // Kilobytes are rounded up, so 1 byte reads "1 KB" and only an empty size reads "0 KB".
    if (bytes < (1u << 20)) return fmt::format("{} KB", (bytes + 1023) / 1024);
    return fmt::format("{:.1f} MB", static_cast<double>(bytes) / double(1u << 20));
}

std::optional<std::int64_t> pragma_number(sqlite::Connection& connection, const char* name) {
    auto statement = connection.prepare(fmt::format("PRAGMA {}", name));
    if (!statement) return std::nullopt;
    auto row = statement->step();
    if (!row || !*row) return std::nullopt;
    auto value = statement->integer(0);
    if (!value || *value < 0) return std::nullopt;
    return *value;
}

// The kind is a fixed word, "room" or "write", while the text may hold sizes that differ at each
// open. problem_is_news compares the kind, so a changed number of free bytes does not make an old
// problem new.
struct Skipped {
    std::string kind;
    std::string text;
};

// An open-time backup that is skipped (no room, or its write failed) leaves the open going: the
// journal holds the session's edits until a later open can back them up.
std::optional<Skipped> write_open_time_backup(Catalog& catalog, const std::filesystem::path& path) {
    if (auto no_room = no_room_for_copy(catalog, path.parent_path())) return Skipped{"room", std::move(*no_room)};
    if (auto r = write_backup(catalog, path); !r) return Skipped{"write", r.error().full()};
    return std::nullopt;
}

// A daily or weekly file: written when missing, if the live catalog passed its check.
void take_when_missing(Catalog& catalog, const std::filesystem::path& path, const base::Result<void>& check,
                       std::vector<std::filesystem::path>& made, OpenTimeBackups& taken) {
    // An existing file is left alone, so a daily or weekly copy keeps the state of the first open
    // in its period that managed to write it.
    if (exists_by_metadata(path)) return;
    if (!check) {
        base::log::warn(log_target, "No backup {}: {}", path_text(path), check.error().full());
        return;
    }
    if (auto failed = write_open_time_backup(catalog, path)) {
        base::log::warn(log_target, "No backup {}: {}", path_text(path), failed->text);
        // The first problem is kept. The session copy is tried before these, so its problem goes
        // ahead of theirs.
        if (!taken.problem) {
            taken.problem = std::move(failed->text);
            taken.problem_kind = std::move(failed->kind);
        }
        return;
    }
    made.push_back(path);
}

// Removes the oldest files of one kind beyond the newest `keep`, except those made at this open
// and the checked one. With 8 files and keep 5, indexes 0 to 2 are candidates. A spared file is
// not made up for by removing a newer one, so more than `keep` can remain.
void prune(const Catalog& catalog, std::string_view prefix, std::size_t keep,
           const std::vector<std::filesystem::path>& made, const std::string& checked) {
    std::vector<std::filesystem::path> kind;
    for (auto& path : list_backups(catalog.folder)) {
        const auto name = path.filename().native();
        if (base::is_valid_utf8(name) && name.starts_with(prefix)) kind.push_back(std::move(path));
    }
    // Order by name is order by age, because the dates run from year to day and the session
    // numbers are padded with zeros.
    std::sort(kind.begin(), kind.end());
    if (kind.size() <= keep) return;
    for (std::size_t i = 0; i + keep < kind.size(); ++i) {
        if (std::find(made.begin(), made.end(), kind[i]) != made.end()) continue;
        if (!checked.empty() && kind[i].filename().native() == checked) continue;
        // A file that cannot be removed is passed over and becomes a candidate again at the next
        // pruning.
        std::error_code ec;
        std::filesystem::remove(kind[i], ec);
    }
}

}  // namespace

std::string utc_date(std::int64_t ms) { return date_of_day(day_of(ms)); }

std::string utc_monday(std::int64_t ms) {
    const std::int64_t days = day_of(ms);
    // Day 0 gives 3, so its Monday is day -3, 1969-12-29. The added 7 is for negative days, where
    // % gives a negative remainder: day -5 gives -2, then 5.
    const std::int64_t since_monday = ((days + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
    return date_of_day(days - since_monday);
}

// Padded to 15 digits so that names sort in number order, which prune relies on.
std::string session_name(std::int64_t ms) { return fmt::format("session-{:015}.{}", ms, backup_extension); }
std::string daily_name(std::int64_t ms) { return fmt::format("daily-{}.{}", utc_date(ms), backup_extension); }
std::string weekly_name(std::int64_t ms) { return fmt::format("weekly-{}.{}", utc_monday(ms), backup_extension); }
std::string before_restore_name(std::int64_t ms) { return fmt::format("before-restore-{}.{}", ms, backup_extension); }

// Until the rename, a file already at the destination is untouched, so a failure leaves the
// earlier backup in place. The temporary lies in the same folder because a rename cannot cross
// file systems. The order is fixed: copy, flush, rename, then sync the folder that holds the new
// name.
base::Result<void> write_backup(Catalog& catalog, const std::filesystem::path& destination) {
    const auto folder = destination.parent_path();
    if (folder.empty() || !destination.has_filename()) return base::fail("no folder to back up to");
    const auto failed = [&](base::Error cause) {
        return base::fail(fmt::format("couldn't write {}", path_text(destination)), std::move(cause));
    };
    // The catalog folder holds the live database, its log and journal: a copy there could replace them.
    if (same_folder(folder, catalog.folder)) return failed(base::Error("that is the catalog's own folder"));

    std::string name = destination.filename().native();
    if (name.empty() || !base::is_valid_utf8(name)) name = "backup";
    const auto temporary = folder / fmt::format(".{}.tmp", name);
    std::error_code ec;
    // VACUUM INTO refuses a file that already has content, so a leftover from an interrupted run
    // would block this backup.
    std::filesystem::remove(temporary, ec);

    auto abandon = [&](base::Error error) -> base::Result<void> {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return std::unexpected(std::move(error));
    };
    // Run inside a lambda so that the statement is finalized before the file is flushed and
    // renamed.
    auto vacuum = [&]() -> base::Result<void> {
        auto statement = catalog.connection.prepare("VACUUM INTO ?1");
        if (!statement) return std::unexpected(statement.error());
        if (auto r = statement->bind(path_text(temporary)); !r) return r;
        file_io::crash_point("backup-vacuum");
        return statement->run();
    }();
    if (!vacuum) return abandon(failed(vacuum.error()).error());
    if (auto r = flush_file(temporary); !r) return abandon(r.error());
    if (auto r = file_io::rename(temporary, destination); !r) return abandon(failed(r.error()).error());
    sync_folder(folder);
    return {};
}

// Gives the number of a session file, or nothing for any other name. The size test demands at
// least one digit between prefix and suffix, and the digit test keeps out signs and spaces.
std::optional<std::int64_t> session_number(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::string_view prefix = "session-";
    const std::string suffix = fmt::format(".{}", backup_extension);
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size())
        return std::nullopt;
    const auto digits = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return parse_decimal(digits);
}

// Keeps the new name after the existing session files even when the clock was set back: with now
// at 100 and files 90 and 120 it gives 121. The copy then sorts as the newest and does not replace
// an earlier one. The largest possible number is passed over, since adding 1 would overflow.
std::string next_session_name(const std::filesystem::path& catalog_folder, std::int64_t now) {
    std::int64_t number = now;
    for (const auto& path : list_backups(catalog_folder))
        if (auto n = session_number(path); n && *n >= number && *n < std::numeric_limits<std::int64_t>::max())
            number = *n + 1;
    return session_name(number);
}

// Free space that cannot be determined does not count as short.
bool short_of_room(const std::filesystem::path& folder) {
    const auto space = vantrel_core::os::free_space(folder);
    return space && space->available < 2 * edits_reserve_bytes;
}

std::optional<std::string> disk_full(const std::filesystem::path& folder) {
    const auto space = vantrel_core::os::free_space(folder);
    if (!space || space->available >= full_below_bytes) return std::nullopt;
    return fmt::format("the catalog's disk is full ({} free)", size_text(space->available));
}

bool problem_is_news(const std::filesystem::path& catalog_folder, const OpenTimeBackups& taken, bool may_tell) {
    const auto told = catalog_folder / backups_folder_name / problem_told_name;
    // Forgetting the told problem once backups work again lets the same kind be told anew when it
    // returns.
    if (!taken.problem) {
        std::error_code ec;
        std::filesystem::remove(told, ec);
        return false;
    }
    // Nothing is recorded when the problem may not be told now, so a later open can still tell it.
    if (!may_tell) return false;
    if (auto before = base::read_own_file(told, 4096); before && *before && (*before)->bytes == taken.problem_kind)
        return false;
    // Written past the catalog's file layer, as the session mark: no catalog data, and on a disk
    // too full for it the problem is only said again.
    (void)base::write_file_atomic(told, taken.problem_kind, 0644);
    return true;
}

// Returns the reason when the copy does not fit, and nothing when it fits or when a figure is
// unknown. In the unknown case the copy is simply tried, and write_backup reports what goes wrong.
std::optional<std::string> no_room_for_copy(Catalog& catalog, const std::filesystem::path& folder) {
    const auto pages = pragma_number(catalog.connection, "page_count");
    const auto free_pages = pragma_number(catalog.connection, "freelist_count");
    const auto page_size = pragma_number(catalog.connection, "page_size");
    const auto space = vantrel_core::os::free_space(folder);
    if (!pages || !free_pages || !page_size || !space) return std::nullopt;
    // The copy holds the pages in use, and SQLite keeps a journal of it while writing.
    const auto used = static_cast<std::uint64_t>(std::max<std::int64_t>(*pages - *free_pages, 1));
    // Adds a tenth and 64 KB to the pages in use. With 1000 pages, 200 of them free, of 4096 bytes
    // each: 800 * 4096 = 3276800, times 11 / 10 is 3604480, plus 65536 is 3670016, shown as "3.5
    // MB". The lower bound of 1 page above keeps a negative difference from turning into a huge
    // unsigned number.
    const std::uint64_t copy = used * static_cast<std::uint64_t>(*page_size) * 11 / 10 + 64 * 1024;
    if (space->available >= copy + edits_reserve_bytes) return std::nullopt;
    return fmt::format("only {} are free on the catalog's disk, and a copy of it needs {} besides the {} kept for edits",
                       size_text(space->available), size_text(copy), size_text(edits_reserve_bytes));
}

base::Result<OpenTimeBackups> take_open_time_backups(Catalog& catalog, std::int64_t now) {
    const auto folder = backups_folder(catalog);
    OpenTimeBackups taken;
    std::vector<std::filesystem::path> made;
    const auto session = folder / next_session_name(catalog.folder, now);
    // Comes before the integrity check and does not depend on it, so a damaged catalog still gets
    // a session copy where one can be written. Only the daily and weekly copies require a pass.
    if (auto failed = write_open_time_backup(catalog, session)) {
        base::log::warn(log_target, "No backup {}: {}", path_text(session), failed->text);
        taken.problem = std::move(failed->text);
        taken.problem_kind = std::move(failed->kind);
    } else {
        taken.session = session;
        made.push_back(session);
        file_io::crash_point("session-backup-written");
    }
    // The full check runs at every open, so that the newest backup of a sound catalog is known.
    const auto check = pragma_check(catalog.connection, "integrity_check");
    taken.known_good = check.has_value();
    if (!check) taken.damage = check.error().full();
    take_when_missing(catalog, folder / daily_name(now), check, made, taken);
    take_when_missing(catalog, folder / weekly_name(now), check, made, taken);
    // The backup of a catalog that passed the full check outlives the pruning until a later one passes.
    if (taken.known_good && !taken.session.empty())
        (void)file_io::replace_file(folder / checked_marker_name, taken.session.filename().string());
    // Read back from disk instead of taken from this open: when the check failed or no session
    // copy was written, the marker still names an earlier copy, which pruning must spare.
    const auto checked = read_checked_marker(folder);
    prune(catalog, "session-", 5, made, checked);
    prune(catalog, "daily-", 7, made, checked);
    prune(catalog, "weekly-", 4, made, checked);
    return taken;
}

// Accepts a file that passes the integrity check, has the expected tables and is not marked as
// newer. A missing schema row is accepted, but a missing meta table fails when its query is
// prepared.
base::Result<void> check_backup(const std::filesystem::path& path) {
    auto connection = open_outside_database(path);
    if (!connection) return base::fail(fmt::format("couldn't open {}", path_text(path)), connection.error());
    if (auto r = pragma_check(*connection, "integrity_check"); !r)
        return base::fail(fmt::format("{} is damaged", path_text(path)), r.error());
    // Preparing is enough: SQLite resolves table and column names at that point, so a foreign
    // database fails here while a catalog without photos passes.
    if (auto s = connection->prepare("SELECT fingerprint FROM photos LIMIT 1"); !s)
        return base::fail("not a VANTReL catalog", s.error());
    auto statement = connection->prepare("SELECT value FROM meta WHERE key = 'schema'");
    if (!statement) return std::unexpected(statement.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (*row) {
        // Only a readable number of 2 or more refuses the file.
        auto text = statement->text(0);
        if (text) {
            const auto version = parse_decimal(*text);
            if (version && *version >= 2) return base::fail("the backup was made by a newer version of VANTReL");
        }
    }
    return {};
}

// A missing or unreadable marker gives an empty string, which prune takes to mean that no checked
// file needs sparing.
std::string read_checked_marker(const std::filesystem::path& folder) {
    auto text = base::read_own_file(folder / checked_marker_name, 4096);
    return text && *text ? std::move((*text)->bytes) : std::string();
}

}  // namespace vantrel_store::catalog::backups
