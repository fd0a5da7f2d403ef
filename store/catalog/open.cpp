#include "base/files.hpp"
#include "base/own_files.hpp"
#include "base/log.hpp"
#include "records/edit/marks_text.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/damage.hpp"
#include "store/catalog/database.hpp"
#include "store/catalog/history_journal.hpp"
#include "store/catalog/journal_steps.hpp"
#include "store/catalog/recovery.hpp"
#include "store/catalog/set_aside.hpp"
#include "store/time.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <system_error>

namespace vantrel_store::catalog {
namespace {

base::Result<file_io::Fd> take_lock(const std::filesystem::path& folder) {
    const auto path = folder / "VANTReL.lock";
    file_io::Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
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
        // SQLite writes a copy's rollback journal beside it ("-journal").
        if (name.starts_with(".") && (name.ends_with(".tmp") || name.ends_with(".tmp-journal")))
            std::filesystem::remove(it->path(), ignored);
    }
}

// Runs `work` in one transaction, committed when it succeeds: a journal of thousands of edits
// is taken in with one flush to disk instead of one an edit. On failure nothing of it stays.
template <class F>
auto in_transaction(sqlite::Connection& connection, F work) -> decltype(work()) {
    if (auto r = connection.execute_batch("BEGIN IMMEDIATE;"); !r) return std::unexpected(r.error());
    auto result = work();
    const bool open = sqlite3_get_autocommit(connection.handle()) == 0;
    if (result && open) {
        if (auto r = connection.execute_batch("COMMIT;"); !r) result = std::unexpected(r.error());
        else return result;
    } else if (result) {
        result = base::fail("the database gave the transaction up");
    }
    if (sqlite3_get_autocommit(connection.handle()) == 0) (void)connection.execute_batch("ROLLBACK;");
    return result;
}

// The histories kept since the last open, newer than the database's own (which lacks them when
// its log was lost); a failure costs steps only, never edits, and keeps the journal for the next
// open. Gives the lines over the cap, which couldn't be taken in.
// A quit that begins meanwhile gives the transaction up before its next write: the journal keeps
// every history for the next open.
base::Result<std::uint64_t> take_in_history_journal(sqlite::Connection& connection, const std::filesystem::path& path,
                                                    const std::atomic<bool>* stop = nullptr) {
    auto damaged = in_transaction(connection, [&] {
        return replay_history_journal(
            path,
            [&](JournaledHistory history) -> base::Result<void> {
                if (stop_asked(stop)) return base::fail("a quit began");
                return upsert_history(connection, history.fingerprint, history.updated_at, history.data);
            },
            stop);
    });
    if (!damaged) {
        base::log::warn(log_target, "Edit histories not taken from their journal: {}", damaged.error().full());
        return std::unexpected(damaged.error());
    }
    if (damaged->damaged > 0) base::log::warn(log_target, "History journal: {} damaged lines skipped", damaged->damaged);
    return damaged->too_long;
}

// A journal that held lines over the cap, or damaged ones, is set aside instead of emptied, and a
// new one opened in its place: those lines may still help by hand. One that can't be set aside (or whose new
// file can't be made) stays as it is, and is read again at the next open.
std::filesystem::path keep_journal_aside(const std::filesystem::path& path,
                                         const std::function<base::Result<void>()>& reopen) {
    auto aside = set_aside(path);
    if (!aside) {
        base::log::warn(log_target, "{} couldn't be set aside: {}", path_text(path), aside.error().full());
        return path;
    }
    if (auto r = reopen(); !r) {
        base::log::warn(log_target, "No new {} beside the one set aside: {}", path_text(path), r.error().full());
        // The catalog appends to the journal it has open: the file must be back at its name.
        if (auto back = file_io::rename(*aside, path); !back) {
            base::log::error(log_target, "{} couldn't be put back: {}", path_text(*aside), back.error().full());
            return *aside;
        }
        return path;
    }
    return *aside;
}

// The histories lack nothing the journal holds; a failure costs steps only, never edits.
void add_steps_from_journal(sqlite::Connection& connection, const std::filesystem::path& journal,
                            const JournalIndex& index, const MarksBefore& marks_before) {
    auto added =
        in_transaction(connection, [&] { return add_journal_steps(connection, journal, index, marks_before); });
    if (!added) base::log::warn(log_target, "Edit histories not completed from the journal: {}", added.error().full());
    else if (*added > 0) base::log::info(log_target, "Edit histories completed from the journal: {}", *added);
}

}  // namespace

base::Result<std::optional<Record>> row_of(sqlite::Connection& connection, std::string_view fingerprint) {
    auto statement =
        connection.prepare_cached("SELECT fingerprint, file_name, path, updated_at, edit FROM photos WHERE fingerprint = ?1");
    if (!statement) return std::unexpected(statement.error());
    if (auto r = statement->bind(fingerprint); !r) return std::unexpected(r.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<Record>();
    auto record = read_record(*statement);
    if (!record) return std::unexpected(record.error());
    return std::optional<Record>(std::move(*record));
}

namespace {

// The journal's records written into the database as they are read, one line held at a time;
// where each photo's lines are is kept for its history's steps.
struct Replayed {
    JournalRead read;
    JournalIndex index;
    MarksBefore marks_before;
    std::uint64_t added = 0;  // records whose upsert changed a row
    bool stopped = false;     // a quit left records unwritten
};

// Once `stop` is set no more records are written: those before are committed, and the journal,
// which isn't emptied then, gives them all again at the next open.
base::Result<Replayed> apply_journal(sqlite::Connection& connection, const std::filesystem::path& journal,
                                     std::uint64_t up_to = std::numeric_limits<std::uint64_t>::max(),
                                     const std::atomic<bool>* stop = nullptr) {
    Replayed replayed;
    std::optional<base::Error> failed;
    const auto apply = [&](const Record& record, std::uint64_t offset) {
        auto changed = upsert_record(connection, record);
        if (!changed) {
            failed = changed.error();
            return;
        }
        if (*changed) ++replayed.added;
        replayed.index[record.fingerprint].push_back(offset);
    };
    // Lines written since the open are in the database already.
    const auto skipped = [&](std::uint64_t offset) {
        if (failed || offset >= up_to) return true;
        if (!stop_asked(stop)) return false;
        replayed.stopped = true;
        return true;
    };
    auto read = replay_journal(
        journal,
        [&](Record record, std::uint64_t offset) {
            if (skipped(offset)) return;
            replayed.marks_before.erase(record.fingerprint);
            apply(record, offset);
        },
        [&](MarksChange change, std::uint64_t offset) {
            // The marks go onto each photo's row as it is by now: as they went when they were set.
            if (skipped(offset)) return;
            for (const auto& photo : change) {
                auto row = row_of(connection, photo.fingerprint);
                if (!row) {
                    failed = row.error();
                    return;
                }
                auto& lines = replayed.index[photo.fingerprint];
                if (lines.empty()) {
                    const auto marks = *row ? vantrel_core::edit::read_text_marks((*row)->edit)
                                            : std::optional<vantrel_core::edit::TextMarks>(vantrel_core::edit::TextMarks{});
                    if (marks) replayed.marks_before.insert_or_assign(photo.fingerprint, Marks{marks->rating, marks->flag});
                }
                if (auto marked = marked_record(*row, photo)) apply(*marked, offset);
                else lines.push_back(offset);
                if (failed) return;
            }
        },
        nullptr);
    if (failed) return std::unexpected(std::move(*failed));
    if (!read) return base::fail("couldn't read the edit journal", read.error());
    replayed.read = *read;
    replayed.stopped = replayed.stopped || (!read->whole && stop_asked(stop));
    return replayed;
}

// Both journals must be there to be read, or not be there at all: one that can't be read (a
// folder, FIFO or device in its place, a file over the cap) is left as it is, and the catalog,
// which it may hold edits for, isn't opened for writing.
base::Result<void> journals_readable(const std::filesystem::path& folder) {
    for (const auto& [name, what] : {std::pair{journal_name, "edit journal"},
                                     std::pair{history_journal_name, "history journal"}}) {
        const auto path = folder / name;
        if (auto lines = open_journal_lines(path); !lines)
            return base::fail(fmt::format("couldn't read the {} {}", what, path_text(path)), lines.error());
    }
    return {};
}

// Whether the journal holds a usable record: read only as far as the first.
bool journal_has_records(const std::filesystem::path& path) {
    bool found = false;
    auto lines = open_journal_lines(path);
    if (!lines || !*lines) return false;
    while (!found) {
        auto line = (*lines)->next();
        if (!line || !*line) break;
        found = !(*line)->too_long &&
                (parse_journal_line((*line)->text).has_value() || parse_marks_line((*line)->text).has_value());
    }
    return found;
}

// Damage the full check finds is told once: an open that finds the same damage again only logs it.
std::optional<std::string> damage_to_tell(const std::filesystem::path& folder, std::optional<std::string> damage) {
    const auto told = folder / ".damage-told";
    if (!damage) {
        std::error_code ec;
        std::filesystem::remove(told, ec);
        return std::nullopt;
    }
    if (auto before = base::read_own_file(told, 64 * 1024); before && *before && (*before)->bytes == *damage) {
        base::log::warn(log_target, "The catalog still has damage: {}", *damage);
        return std::nullopt;
    }
    (void)file_io::replace_file(told, *damage);
    return damage;
}

bool exists_as_entry(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A session that ended without merging its log keeps its edits in the log and the journal
// only: with both gone they are lost, which can't be repaired but must be said.
std::optional<std::string> edits_lost_with_log_and_journal(SessionMark previous, const std::filesystem::path& database,
                                        const std::filesystem::path& journal) {
    auto wal = database;
    wal += "-wal";
    if (previous != SessionMark::open || exists_as_entry(wal) || exists_as_entry(journal)) return std::nullopt;
    return std::string("The catalog's write-ahead log and its edit journal were both missing: the edits of the last "
                       "session that weren't merged into the catalog file are lost");
}

// On a nearly full disk: the log merged often, and cut back after each merge.
void keep_log_short(sqlite::Connection& connection) {
    connection.merge_log_every(32);
    (void)connection.execute_batch("PRAGMA journal_size_limit = 131072;");
}

// The journals taken in (the edit journal up to `up_to` bytes), the open-time backups taken, and
// the journals emptied once a checked backup holds what they held.
base::Result<void> take_in_journal(Catalog& catalog, const std::vector<std::filesystem::path>& read_back_from,
                                   std::uint64_t up_to, const std::atomic<bool>* stop) {
    const auto folder = catalog.folder;
    const auto journal_path = folder / journal_name;
    const auto history_journal_path = folder / history_journal_name;
    auto replay = in_transaction(catalog.connection,
                                 [&] { return apply_journal(catalog.connection, journal_path, up_to, stop); });
    if (!replay) return std::unexpected(replay.error());
    catalog.damaged_lines_skipped = replay->read.damaged_lines;
    catalog.journal_records_added = replay->added;
    if (catalog.journal_records_added != 0 || catalog.damaged_lines_skipped != 0)
        base::log::info(log_target, "Edit journal: {} records added to the catalog, {} damaged lines skipped",
                        catalog.journal_records_added, catalog.damaged_lines_skipped);
    if (catalog.recovery) {
        if (auto r = recovery::read_back(catalog.connection, *catalog.recovery, read_back_from); !r)
            return std::unexpected(r.error());
    }
    // A quit that began leaves the rest to the next open: the journals stay as they are, and hold
    // everything they held.
    const auto left_for_next_open = [&](bool left) {
        base::log::info(log_target, "A quit began: the journals are taken in whole at the next open");
        catalog.disk_full = backups::disk_full(folder);
        // Journals that hold what the database lacks: no later merge may let the next start leave
        // them for after its first screen. One left for then was merged already.
        if (left && up_to == std::numeric_limits<std::uint64_t>::max()) catalog.lock.keep_open();
        else catalog.lock.mark(SessionMark::open);
        return base::Result<void>();
    };
    const auto histories_taken = take_in_history_journal(catalog.connection, history_journal_path, stop);
    if (stop_asked(stop)) return left_for_next_open(replay->stopped || !histories_taken);
    add_steps_from_journal(catalog.connection, journal_path, replay->index, replay->marks_before);

    // The log is merged into the database file before the journal may go: from now on the
    // file alone holds what the journal held, and a lost log can cost nothing the journal lacks.
    auto merged = checkpoint(catalog.connection);
    if (!merged) base::log::warn(log_target, "Edit journal kept: {}", merged.error().full());
    file_io::crash_point("open-checkpointed");
    if (stop_asked(stop)) return left_for_next_open(false);
    auto backups_taken = backups::take_open_time_backups(catalog, now_ms());
    if (!backups_taken) return std::unexpected(backups_taken.error());
    catalog.backup_problem = backups_taken->problem;
    catalog.damage_found = damage_to_tell(folder, std::move(backups_taken->damage));
    // The journal goes only when a checked catalog, merged into its file, has a backup that
    // exists: until then it may be all that holds the edits since the last good backup. One that
    // couldn't be read to its end stays too: what lies past the error was never taken in.
    std::error_code stat_error;
    const bool covered =
        !backups_taken->session.empty() && std::filesystem::is_regular_file(backups_taken->session, stat_error);
    if (!replay->read.whole) base::log::warn(log_target, "Edit journal kept: it couldn't be read to its end");
    if (backups_taken->known_good && merged && covered && replay->read.whole) {
        // A damaged line is kept with its journal, like one over the cap: it may still help by hand.
        if (const auto too_long = replay->read.too_long_lines; replay->read.damaged_lines > 0) {
            const auto kept = keep_journal_aside(journal_path, [&]() -> base::Result<void> {
                auto fresh = Journal::open(journal_path);
                if (!fresh) return std::unexpected(fresh.error());
                catalog.journal = std::move(*fresh);
                return {};
            });
            catalog.journals_kept_aside.push_back({"edit journal", kept, too_long, kept != journal_path,
                                                   replay->read.damaged_lines - too_long,
                                                   std::move(replay->read.damaged_names), replay->read.damaged_held});
        } else if (auto r = catalog.journal.reset(); !r) {
            return base::fail("couldn't reset the edit journal", r.error());
        }
        // Histories it holds that the database didn't take are kept for the next open.
        if (histories_taken && *histories_taken > 0) {
            const auto kept = keep_journal_aside(history_journal_path, [&]() -> base::Result<void> {
                auto fresh = HistoryJournal::open(history_journal_path);
                if (!fresh) return std::unexpected(fresh.error());
                catalog.history_journal = std::move(*fresh);
                return {};
            });
            catalog.journals_kept_aside.push_back({"history journal", kept, *histories_taken, kept != history_journal_path});
        } else if (histories_taken) {
            if (auto r = catalog.history_journal.reset(); !r)
                return base::fail("couldn't reset the history journal", r.error());
        }
    }
    // Asked once the journals have given back their room.
    catalog.disk_full = backups::disk_full(folder);
    catalog.backup_problem_is_news = backups::problem_is_news(folder, *backups_taken, !catalog.disk_full);
    // On a nearly full disk the log, not the journal, would take the most room: it is merged
    // into the file often and cut back after each merge, so that the edits fit.
    if (backups::short_of_room(folder)) {
        base::log::info(log_target, "Little room on the catalog's disk: its log is kept short");
        keep_log_short(catalog.connection);
    }
    catalog.lock.mark(SessionMark::open);
    return {};
}


// Opens the catalog; `may_wait` lets a large journal of a session that ended merged wait.
base::Result<Catalog> open_catalog(const std::filesystem::path& folder, bool may_wait,
                                   const std::atomic<bool>* stop = nullptr) {
    std::error_code ec;
    std::filesystem::create_directories(folder / backups_folder_name, ec);
    if (ec) return base::fail(fmt::format("couldn't create {}", path_text(folder)), base::os_error(ec.value()));

    auto lock = take_lock(folder);
    if (!lock) return std::unexpected(lock.error());
    remove_stale_temporaries(folder);

    const auto database = folder / database_name;
    const auto journal_path = folder / journal_name;
    const auto previous = read_session_mark(lock->get());
    const auto lost = edits_lost_with_log_and_journal(previous, database, journal_path);
    if (auto readable = journals_readable(folder); !readable) return std::unexpected(readable.error());
    // Whether edits live on beside the database decides if a missing or empty file is damage;
    // asked at most once, and only when something is wrong.
    std::optional<bool> elsewhere;
    const std::function<bool()> edits_elsewhere = [&] {
        if (!elsewhere) elsewhere = edits_kept_elsewhere(folder, journal_has_records(journal_path));
        return *elsewhere;
    };
    std::optional<RecoveryReport> recovery;
    std::vector<std::filesystem::path> read_back_from;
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
        read_back_from = std::move(recovered->read_back_from);
    }

    auto journal = Journal::open(journal_path);
    if (!journal) return base::fail("couldn't open the edit journal", journal.error());
    const auto history_journal_path = folder / history_journal_name;
    auto history_journal = HistoryJournal::open(history_journal_path);
    if (!history_journal) return base::fail("couldn't open the history journal", history_journal.error());

    Catalog catalog(folder, std::move(*journal), std::move(*connection));
    if (stop != nullptr) catalog.connection.merge_log_unless(stop);
    catalog.history_journal = std::move(*history_journal);
    catalog.lock = SessionLock(std::move(*lock));
    catalog.recovery = std::move(recovery);
    catalog.lost_session = lost;
    // Large journals of a session that merged everything into the file (a quit's flush, a close)
    // change nothing the photos show: they are taken in once the first screen is up. Histories
    // show in none of it either.
    if (may_wait && !catalog.recovery && (previous == SessionMark::merged || previous == SessionMark::closed)) {
        const auto edits = file_io::size_or_zero(journal_path);
        const auto histories = file_io::size_or_zero(history_journal_path);
        if (std::max(edits, histories) >= journal_waits_from) {
            catalog.journal_waits = edits;
            catalog.disk_full = backups::disk_full(folder);
            if (backups::short_of_room(folder)) keep_log_short(catalog.connection);
            catalog.lock.mark(SessionMark::open);
            if (edits >= journal_waits_from)
                base::log::info(log_target, "The edit journal of the last session ({} bytes) is taken in after the start",
                                edits);
            if (histories >= journal_waits_from)
                base::log::info(log_target,
                                "The history journal of the last session ({} bytes) is taken in after the start",
                                histories);
            return catalog;
        }
    }
    if (auto r = take_in_journal(catalog, read_back_from, std::numeric_limits<std::uint64_t>::max(), stop); !r)
        return std::unexpected(r.error());
    return catalog;
}

}  // namespace

base::Result<Catalog> Catalog::open(const std::filesystem::path& folder) { return open_catalog(folder, false); }

base::Result<Catalog> Catalog::open_for_start(const std::filesystem::path& folder, const std::atomic<bool>* stop) {
    return open_catalog(folder, true, stop);
}

base::Result<void> Catalog::finish_open(const std::atomic<bool>* stop) {
    if (!journal_waits) return {};
    const auto up_to = *std::exchange(journal_waits, std::nullopt);
    return take_in_journal(*this, {}, up_to, stop);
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
    // Read with its log: on a full disk the last merge may have stopped half-way, and only the
    // file and its log together hold the catalog then.
    bool without_log = false;
    auto memory = read_into_memory(database, &without_log);
    if (!memory) return failed(memory.error());
    const auto version = schema_version(*memory);
    if (version && *version > 1) return failed(base::Error("the catalog was made by a newer version of VANTReL"));
    if (!version || *version < 1) {
        if (auto r = create_tables(*memory); !r) return failed(r.error());
    }
    if (auto r = create_history_table(*memory); !r) return failed(r.error());

    Catalog catalog(folder, Journal::closed(folder / journal_name), std::move(*memory));
    // What the journal holds is the newest: it shows too, though it stays where it is. One that
    // can't be read is left out: the catalog shows as its file holds it.
    const auto journal_path = folder / journal_name;
    if (auto readable = journals_readable(folder); !readable) {
        base::log::warn(log_target, "The catalog is read without its journals: {}", readable.error().full());
    } else {
        auto replay = apply_journal(catalog.connection, journal_path);
        if (!replay && replay.error().kind() == sqlite::error_kind) return failed(replay.error());
        if (!replay) base::log::warn(log_target, "The catalog is read without its edit journal: {}", replay.error().full());
        (void)take_in_history_journal(catalog.connection, folder / history_journal_name);
        if (replay) add_steps_from_journal(catalog.connection, journal_path, replay->index, replay->marks_before);
    }
    catalog.read_only = true;
    catalog.read_without_log = without_log;
    return catalog;
}

}  // namespace vantrel_store::catalog
