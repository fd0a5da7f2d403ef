#include "base/log.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/damage.hpp"
#include "store/catalog/database.hpp"
#include "store/catalog/recovery.hpp"
#include "store/time.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fmt/format.h>
#include <functional>
#include <system_error>

namespace vantrel_store::catalog {
namespace {

base::Result<file_io::Fd> take_lock(const std::filesystem::path& folder) {
    const auto path = folder / "VANTReL.lock";
    file_io::Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.valid()) return base::fail("couldn't create the catalog's lock file", base::os_error(errno));
    int rc;
    do {
        rc = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Only a lock held elsewhere means another window; anything else is reported as it is.
        if (errno == EWOULDBLOCK) {
            base::Error e("the catalog is in use by another VANTReL window");
            e.set_kind(std::string(in_use_kind));
            return std::unexpected(std::move(e));
        }
        return base::fail("couldn't lock the catalog", base::os_error(errno));
    }
    return fd;
}

// Copies that an interrupted backup, recovery or restore left: nothing else writes them while
// the lock is held, and the next one starts afresh.
void remove_stale_temporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto* name : {".VANTReL.vrlcatalog.recovering", ".VANTReL.vrlcatalog.restoring"})
        std::filesystem::remove(folder / name, ec);
    for (std::filesystem::directory_iterator it(folder / backups_folder_name, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto name = it->path().filename().string();
        std::error_code ignored;
        if (name.starts_with(".") && name.ends_with(".tmp")) std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace

base::Result<Catalog> Catalog::open(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder / backups_folder_name, ec);
    if (ec) return base::fail(fmt::format("couldn't create {}", path_text(folder)), base::os_error(ec.value()));

    auto lock = take_lock(folder);
    if (!lock) return std::unexpected(lock.error());
    remove_stale_temporaries(folder);

    const auto database = folder / database_name;
    const auto journal_path = folder / journal_name;
    auto replay = replay_journal(journal_path);
    // Whether edits live on beside the database decides if a missing or empty file is damage;
    // asked at most once, and only when something is wrong.
    std::optional<bool> elsewhere;
    const std::function<bool()> edits_elsewhere = [&] {
        if (!elsewhere) elsewhere = edits_kept_elsewhere(folder, replay);
        return *elsewhere;
    };
    std::optional<RecoveryReport> recovery;
    const recovery::KeptSideFiles side_files(database);
    auto found = damage_before_open(database, edits_elsewhere);
    auto connection = found ? base::Result<sqlite::Connection>(std::unexpected(std::move(*found)))
                            : open_database(database, edits_elsewhere);
    if (!connection) {
        if (!is_damaged(connection.error()))
            return base::fail(fmt::format("couldn't open the catalog {}", path_text(database)), connection.error());
        auto recovered = recovery::recover(folder, connection.error(), now_ms(), side_files);
        if (!recovered) return std::unexpected(recovered.error());
        connection = std::move(recovered->connection);
        recovery = std::move(recovered->report);
    }

    auto journal = Journal::open(journal_path);
    if (!journal) return base::fail("couldn't open the edit journal", journal.error());

    Catalog catalog(folder, std::move(*journal), std::move(*connection));
    catalog.lock = std::move(*lock);
    catalog.recovery = std::move(recovery);
    catalog.damaged_lines_skipped = replay.damaged_lines;
    for (const auto& record : replay.records) {
        auto changed = upsert_record(catalog.connection, record);
        if (!changed) return std::unexpected(changed.error());
        if (*changed) ++catalog.journal_records_added;
    }
    if (catalog.journal_records_added != 0 || catalog.damaged_lines_skipped != 0)
        base::log::info(log_target, "Edit journal: {} records added to the catalog, {} damaged lines skipped",
                        catalog.journal_records_added, catalog.damaged_lines_skipped);

    // The log is merged into the database file before the journal may go: from now on the
    // file alone holds what the journal held, and a lost log can cost nothing the journal lacks.
    auto merged = checkpoint(catalog.connection);
    if (!merged) base::log::warn(log_target, "Edit journal kept: {}", merged.error().full());
    file_io::crash_point("open-checkpointed");
    auto backups_taken = backups::take_open_time_backups(catalog, now_ms());
    if (!backups_taken) return std::unexpected(backups_taken.error());
    // The journal goes only when a checked catalog, merged into its file, has a backup that
    // exists: until then it may be all that holds the edits since the last good backup.
    std::error_code stat_error;
    const bool covered = std::filesystem::is_regular_file(backups_taken->session, stat_error);
    if (backups_taken->known_good && merged && covered) {
        if (auto r = catalog.journal.reset(); !r) return base::fail("couldn't reset the edit journal", r.error());
    }
    return catalog;
}

bool read_only_may_help(const base::Error& error) {
    for (const base::Error* e = &error; e != nullptr; e = e->source())
        if (e->kind() == in_use_kind || e->kind() == newer_kind || e->kind() == check_failed_kind) return false;
    return true;
}

base::Result<Catalog> Catalog::open_read_only(const std::filesystem::path& folder) {
    const auto database = folder / database_name;
    const auto failed = [&](base::Error cause) {
        return base::fail(fmt::format("couldn't read the catalog {}", path_text(database)), std::move(cause));
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(database, ec)) return failed(base::Error("there is no catalog file"));
    // Read as an unchanging file, which needs no side file at all. Its log is left aside: since the
    // last open merged it into the file, all it holds is in the journal too, which is read below.
    std::string uri = "file:";
    for (const unsigned char ch : database.native()) {
        if (std::isalnum(ch) || std::string_view("/-_.~").find(static_cast<char>(ch)) != std::string_view::npos)
            uri.push_back(static_cast<char>(ch));
        else
            uri += fmt::format("%{:02X}", ch);
    }
    uri += "?mode=ro&immutable=1";
    auto file = sqlite::Connection::open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
    if (!file) return failed(file.error());
    if (auto r = pragma_check(*file, "quick_check"); !r) return failed(r.error());
    auto memory = sqlite::Connection::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (!memory) return failed(memory.error());
    sqlite3_backup* copy = sqlite3_backup_init(memory->handle(), "main", file->handle(), "main");
    if (copy == nullptr) return failed(base::Error(sqlite3_errmsg(memory->handle())));
    const int stepped = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    if (stepped != SQLITE_DONE) return failed(base::Error(sqlite3_errstr(stepped)));
    const auto version = schema_version(*memory);
    if (version && *version > 1) return failed(base::Error("the catalog was made by a newer version of VANTReL"));
    if (!version || *version < 1) {
        if (auto r = create_tables(*memory); !r) return failed(r.error());
    }
    if (auto r = create_history_table(*memory); !r) return failed(r.error());

    Catalog catalog(folder, Journal::closed(folder / journal_name), std::move(*memory));
    // What the journal holds is the newest: it shows too, though it stays where it is.
    const auto replay = replay_journal(folder / journal_name);
    for (const auto& record : replay.records) {
        auto changed = upsert_record(catalog.connection, record);
        if (!changed) return failed(changed.error());
    }
    catalog.read_only = true;
    return catalog;
}

}  // namespace vantrel_store::catalog
