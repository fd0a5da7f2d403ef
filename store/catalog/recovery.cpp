/*
 * Replaces a damaged catalog and gathers what the old files still hold. KeptSideFiles is made
 * beforehand, so that the log can still be found when recover runs. recover moves the database and
 * its side files aside, puts the first usable backup in their place, opens the result and lists
 * the sources worth reading; read_back then applies the rows of those sources through a
 * connection. The order inside recover matters: no backup is put at the database's path until the
 * old files have left it.
 */
#include "store/catalog/recovery.hpp"

#include "base/log.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/database.hpp"
#include "store/catalog/rescue.hpp"
#include "store/catalog/salvage.hpp"
#include "base/files.hpp"
#include "store/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>
#include <system_error>

namespace vantrel_store::catalog::recovery {
namespace {

std::filesystem::path with_suffix(std::filesystem::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

// copy_file doesn't force the bytes to disk, so the copy is opened again and flushed. recover
// renames it into place only after this succeeds, so the database's name isn't given to bytes
// still waiting to be written.
base::Result<void> copy_and_flush(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return std::unexpected(base::os_error(ec.value()));
    file_io::Fd fd(::open(to.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd.valid()) return std::unexpected(base::os_error(errno));
    if (auto r = file_io::flush(fd.get()); !r) return r;
    if (fd.close() != 0) return std::unexpected(base::os_error(errno));
    return {};
}

std::string optional_path_text(const std::optional<std::filesystem::path>& path) {
    if (!path) return "None";
    return fmt::format("Some(\"{}\")", path_text(*path));
}

// The name lies in the database's own folder because a hard link can't cross file systems: for
// a.db and -wal it is .a.db-wal.kept.
std::filesystem::path kept_name(const std::filesystem::path& database, std::string_view suffix) {
    return database.parent_path() / fmt::format(".{}{}.kept", database.filename().string(), suffix);
}

// lstat looks at the name itself, so a dangling symbolic link counts as present. Any failure of
// the call counts as absent.
bool exists_as_entry(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// SQLite deletes its side files when the last connection closes cleanly; a second hard link keeps
// their contents reachable after that. No bytes are copied, so writes to the live file show under
// the kept name too.
KeptSideFiles::KeptSideFiles(const std::filesystem::path& database) : database_(database) {
    for (const std::string_view suffix : {"-wal", "-shm"}) {
        // link fails when the new name exists, so a leftover is removed first. A side file that
        // can't be linked, or isn't there, is simply not kept.
        const auto kept = kept_name(database, suffix);
        ::unlink(kept.c_str());
        if (::link(with_suffix(database, suffix).c_str(), kept.c_str()) == 0) kept_.push_back(kept);
    }
}

// A kept name that recover has already moved away is no longer there; that unlink fails and its
// result is ignored.
KeptSideFiles::~KeptSideFiles() {
    for (const auto& kept : kept_) ::unlink(kept.c_str());
}

// The live file comes first, and the kept link stands in only once that is gone.
std::optional<std::filesystem::path> KeptSideFiles::find(std::string_view suffix) const {
    const auto side = with_suffix(database_, suffix);
    if (exists_as_entry(side)) return side;
    const auto kept = kept_name(database_, suffix);
    if (exists_as_entry(kept)) return kept;
    return std::nullopt;
}

base::Result<Recovered> recover(const std::filesystem::path& folder, const base::Error& reason, std::int64_t now,
                                const KeptSideFiles& side_files) {
    const auto database = folder / database_name;
    base::log::warn(catalog::log_target, "Catalog {} is damaged ({}); recovering",
                    path_text(database), reason.full());

    RecoveryReport report;
    const auto damaged_name = folder / fmt::format("VANTReL.damaged-{}.{}", now, backup_extension);
    report.reason = reason.full();
    // A file that is gone leaves nothing to keep but its log, when that is still there.
    const bool missing = !exists_as_entry(database);
    if (!missing) {
        if (auto r = file_io::rename(database, damaged_name); !r)
            return base::fail("couldn't move the damaged catalog aside", r.error());
        report.damaged_copy = damaged_name;
    } else if (side_files.find("-wal")) {
        // With no main file the log itself is the damaged copy, which makes it a source for
        // reading back.
        report.damaged_copy = with_suffix(damaged_name, "-wal");
    }
    // Side files of the damaged database must not stay: SQLite would replay its log over the
    // rebuilt file. One that exists and can't be moved ends the recovery.
    for (const std::string_view suffix : {"-wal", "-shm"}) {
        const auto side = side_files.find(suffix);
        if (!side) continue;
        // The side files take the damaged copy's name plus their own suffix, the pairing by which
        // SQLite finds a database's log.
        if (auto r = file_io::rename(*side, with_suffix(damaged_name, suffix)); !r)
            return base::fail(fmt::format("couldn't move {} aside", path_text(*side)), r.error());
        // A second name of the same file left behind would still be a stale log.
        const auto live = with_suffix(database, suffix);
        if (exists_as_entry(live) && ::unlink(live.c_str()) != 0)
            return base::fail(fmt::format("couldn't move {} aside", path_text(live)), base::os_error(errno));
    }

    // The newest backup of a catalog that passed the full check comes first: those made since
    // were copied from a catalog with damage. What they and the damaged file still hold is read
    // back below.
    auto candidates = backups_newest_first(folder);
    if (const auto checked = backups::read_checked_marker(folder / backups_folder_name); !checked.empty()) {
        const auto named = folder / backups_folder_name / checked;
        // Only the checked backup moves and the others keep their order: c, b, a with b checked
        // becomes b, c, a. A marker that matches no listed backup changes nothing.
        if (auto it = std::find(candidates.begin(), candidates.end(), named); it != candidates.end())
            std::rotate(candidates.begin(), it, it + 1);
    }
    // Each failure is logged and added to the report, so calling this twice for one damaged backup
    // would list it twice. The connection closes with the inner lambda, before the backup is
    // copied.
    const auto usable = [&](const std::filesystem::path& backup) {
        auto check = [&]() -> base::Result<void> {
            auto connection = open_outside_database(backup);
            if (!connection) return std::unexpected(connection.error());
            return pragma_check(*connection, "integrity_check");
        }();
        if (check) return true;
        base::log::warn(log_target, "Snapshot {} unusable: {}", path_text(backup), check.error().full());
        report.unusable_backups.push_back(backup);
        return false;
    };
    for (const auto& backup : candidates) {
        if (!usable(backup)) continue;
        // The copy is made under another name in the same folder and then renamed, so a copy that
        // fails midway never stands at the database's path. When no backup is usable, nothing is
        // put there before the open below.
        const auto copy = folder / fmt::format(".{}.recovering", database_name);
        if (auto r = copy_and_flush(backup, copy); !r) return std::unexpected(r.error());
        if (auto r = file_io::rename(copy, database); !r) return std::unexpected(r.error());
        sync_folder(folder);
        report.restored_from = backup;
        break;
    }

    auto connection = open_database(database);
    if (!connection) return std::unexpected(connection.error());

    std::vector<std::filesystem::path> sources;
    if (!report.damaged_copy.empty()) sources.push_back(report.damaged_copy);
    // The list is read afresh, newest first, without the rotation above. With c, b, a and b
    // restored, only c is added, as older ones come after the break; with none restored, every
    // backup becomes a source.
    for (const auto& backup : backups_newest_first(folder)) {
        if (report.restored_from && backup == *report.restored_from) break;
        // Those newer than the checked backup weren't tried: a damaged one is said all the same.
        const bool tried = std::find(report.unusable_backups.begin(), report.unusable_backups.end(), backup) !=
                           report.unusable_backups.end();
        // Called for its log line and report entry only: a damaged backup is still a source, since
        // some of its rows may be readable.
        if (!tried) (void)usable(backup);
        sources.push_back(backup);
    }
    base::log::info(log_target, "Catalog rebuilt from {}", optional_path_text(report.restored_from));
    return Recovered{std::move(*connection), std::move(report), std::move(sources)};
}

// Sources are applied in the order given, the damaged copy first when recover made the list. An
// error ends the loop, and the report then counts the edits of the sources before it.
base::Result<void> read_back(sqlite::Connection& connection, RecoveryReport& report,
                             const std::vector<std::filesystem::path>& sources) {
    for (const auto& source : sources) {
        auto salvaged = apply_salvaged(connection, salvage_rows(source));
        if (!salvaged) return std::unexpected(salvaged.error());
        if (*salvaged > 0) base::log::info(log_target, "{} edits read back from {}", *salvaged, path_text(source));
        report.salvaged += *salvaged;
    }
    return {};
}

}  // namespace vantrel_store::catalog::recovery
