/*
 * Keeps photo edits and their histories in SQLite, with journals that are written ahead of the
 * rows. Both put overloads fold the marks waiting in marks_ahead into the record and pass it to
 * write, which journals the change or holds its line in marks_held, and then upserts the row.
 * save_history goes the same way through a journal of its own. Rows are found by fingerprint,
 * which fingerprint_of takes from the photo library, the paths table or the file itself. Stamps in
 * updated_at decide which of two versions of a row stays, so code that writes rows has to keep
 * them rising.
 */
#include "store/catalog/catalog.hpp"

#include "base/log.hpp"
#include "base/unicode.hpp"
#include "records/edit/edit.hpp"
#include "records/edit/marks_text.hpp"
#include "store/catalog/store.hpp"
#include "store/fingerprint.hpp"
#include "store/time.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>
#include <limits>
#include <system_error>

namespace vantrel_store::catalog {
namespace {

// Applied by save_history before it serialises, so the journal line and the row both hold the
// trimmed history.
constexpr std::size_t history_step_limit = 100;

// The column order is a contract with read_record, which reads by position.
constexpr const char* select_records = "SELECT fingerprint, file_name, path, updated_at, edit FROM photos";

}  // namespace

// Expects fingerprint, file name, path, stamp and edit as columns 0 to 4; further columns are
// ignored, which lets get_by_blob add two of its own. The first column that can't be read fails
// the whole record.
base::Result<Record> read_record(const sqlite::Statement& row) {
    Record r;
    auto fingerprint = row.text(0);
    if (!fingerprint) return std::unexpected(fingerprint.error());
    auto file_name = row.text(1);
    if (!file_name) return std::unexpected(file_name.error());
    auto path = row.text(2);
    if (!path) return std::unexpected(path.error());
    auto updated_at = row.integer(3);
    if (!updated_at) return std::unexpected(updated_at.error());
    auto edit = row.text(4);
    if (!edit) return std::unexpected(edit.error());
    return Record{std::move(*fingerprint), std::move(*file_name), std::move(*path), *updated_at, std::move(*edit)};
}

namespace {

// The first column of the first row. A failed statement and a missing row both give none, so
// callers treat a database error as a cache miss.
std::optional<std::string> single_text(sqlite::Connection& connection, const char* sql, auto&&... values) {
    auto statement = connection.prepare_cached(sql);
    if (!statement) return std::nullopt;
    if (!statement->bind(values...)) return std::nullopt;
    auto row = statement->step();
    if (!row || !*row) return std::nullopt;
    auto text = statement->text(0);
    if (!text) return std::nullopt;
    return std::move(*text);
}

// Nanoseconds since the epoch, 0 before the epoch or when it doesn't fit.
std::int64_t mtime_ns(const struct stat& st) {
    const std::int64_t seconds = st.st_mtim.tv_sec;
    const std::int64_t nanos = st.st_mtim.tv_nsec;
    if (seconds < 0) return 0;
    constexpr std::int64_t per_second = 1'000'000'000;
    // Tested by division before multiplying, since signed overflow is undefined. 9223372036 s with
    // 854775807 ns gives exactly the largest int64; one nanosecond more lowers the quotient to
    // 9223372035, and the result is 0.
    if (seconds > (std::numeric_limits<std::int64_t>::max() - nanos) / per_second) return 0;
    return seconds * per_second + nanos;
}

}  // namespace

// is_only_in_cloud goes by the kind, not the text, so the wording can change without affecting
// that test.
base::Error only_in_cloud() {
    base::Error e("the photo is only in the cloud");
    e.set_kind(std::string(only_in_cloud_kind));
    return e;
}

bool is_only_in_cloud(const base::Error& error) { return error.kind() == only_in_cloud_kind; }

// For messages and as the key of the paths table. Files are reached through the path itself, not
// through this text.
std::string path_text(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

// Can be run on a catalog that already has its tables: they stay as they are, and only the schema
// row is written again. The primary key on photos.fingerprint is what the ON CONFLICT clause in
// upsert_record needs.
base::Result<void> create_tables(sqlite::Connection& connection) {
    return connection.execute_batch(
        "BEGIN;"
        "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS photos (fingerprint TEXT PRIMARY KEY, file_name TEXT NOT NULL, "
        "path TEXT NOT NULL, updated_at INTEGER NOT NULL, edit TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS paths (path TEXT PRIMARY KEY, size INTEGER NOT NULL, "
        "mtime INTEGER NOT NULL, fingerprint TEXT NOT NULL);"
        "INSERT OR REPLACE INTO meta (key, value) VALUES ('schema', '1');"
        "COMMIT;");
}

// Has to run before a history is loaded or saved. Its primary key keeps one history per photo and
// serves the conflict clause in upsert_history.
base::Result<void> create_history_table(sqlite::Connection& connection) {
    return connection.execute_batch(
        "CREATE TABLE IF NOT EXISTS history (fingerprint TEXT PRIMARY KEY, updated_at INTEGER NOT NULL, "
        "data TEXT NOT NULL);");
}

// The newer stamp wins, so applying the same record twice does no harm. With a stored stamp of
// 100, an incoming 90 changes nothing, 120 replaces the row, and 100 replaces it only if the edit
// text differs; a new name or path alone isn't taken at an equal stamp. False means the stored row
// stayed, which is no error.
base::Result<bool> upsert_record(sqlite::Connection& connection, const Record& record) {
    auto statement = connection.prepare_cached(
        "INSERT INTO photos (fingerprint, file_name, path, updated_at, edit) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (fingerprint) DO UPDATE SET file_name = excluded.file_name, path = excluded.path, "
        "updated_at = excluded.updated_at, edit = excluded.edit "
        "WHERE excluded.updated_at > photos.updated_at "
        "OR (excluded.updated_at = photos.updated_at AND excluded.edit <> photos.edit)");
    if (!statement) return std::unexpected(statement.error());
    // The edit, which may be large, is read where it is: the record outlives the run.
    if (auto r = statement->bind(record.fingerprint, record.file_name, record.path, record.updated_at,
                                 sqlite::Unowned{record.edit});
        !r)
        return std::unexpected(r.error());
    if (auto r = statement->run(); !r) return std::unexpected(r.error());
    return connection.changes() > 0;
}

// Stricter than upsert_record: at an equal stamp the stored history stays, even if the data
// differs. Success doesn't tell whether the row changed.
base::Result<void> upsert_history(sqlite::Connection& connection, std::string_view fingerprint, std::int64_t updated_at,
                                  std::string_view data) {
    auto statement = connection.prepare(
        "INSERT INTO history (fingerprint, updated_at, data) VALUES (?1, ?2, ?3) ON CONFLICT (fingerprint) "
        "DO UPDATE SET updated_at = excluded.updated_at, data = excluded.data "
        "WHERE excluded.updated_at > history.updated_at");
    if (!statement) return std::unexpected(statement.error());
    // The history, which may be large, is read where it is: it outlives the run.
    if (auto r = statement->bind(fingerprint, updated_at, sqlite::Unowned{data}); !r) return r;
    return statement->run();
}

// Puts the marks waiting for this photo into the record's edit and raises its stamp. True means
// that both the record and `taken` were set; on false neither was touched, and the record is to be
// written as it came.
bool Catalog::take_marks_ahead(Record& record, Marks* taken) {
    const auto ahead = marks_ahead.find(record.fingerprint);
    if (ahead == marks_ahead.end() || ahead->second.empty()) return false;
    // A row its own line stamped is written as that line holds it: the changes after it have
    // lines of their own, stamped above.
    if (marking)
        if (const auto pinned = marks_journaled.find(record.fingerprint);
            pinned != marks_journaled.end() && pinned->second == record.updated_at)
            return false;
    Marks marks;
    std::int64_t last = 0;
    for (const auto& line : ahead->second) {
        marks.add(line.marks);
        // The highest stamp counts, wherever its line stands in the list.
        last = std::max(last, line.stamp);
    }
    std::optional<std::uint8_t> rating;
    // A rating above 5 is cut to 5, so 7 becomes 5, while an unset rating stays unset and isn't
    // turned into 0.
    if (marks.rating) rating = std::min<std::uint8_t>(*marks.rating, 5);
    auto text = vantrel_core::edit::set_text_marks(record.edit, rating, marks.flag);
    // The record is first changed below this point, so an edit text that can't take the marks
    // leaves it whole.
    if (!text) return false;
    record.edit = std::move(*text);
    // Never lower than the stamp the record came with: at 500, a next_stamp of 450 leaves 500. A
    // lower one could make upsert_record turn the row down as old.
    record.updated_at = std::max(record.updated_at, next_stamp(last, now_ms()));
    *taken = marks;
    return true;
}

base::Result<bool> Catalog::put(const Record& record, const std::atomic<bool>* stop) {
    if (read_only) return base::fail(std::string(read_only_text));
    // Runs before marks_ahead is looked at, so a change the hook makes there already counts for
    // this put.
    if (before_put) before_put();
    // The copy is made only when the photo has an entry in marks_ahead; otherwise the caller's
    // record, with its possibly large edit, is passed straight on.
    if (!marks_ahead.contains(record.fingerprint)) return write(record, std::nullopt, stop);
    Record marked = record;
    Marks ahead;
    const bool took = take_marks_ahead(marked, &ahead);
    return write(marked, took ? std::optional<Marks>(ahead) : std::nullopt, stop);
}

// Folds the marks into the caller's own record, so the caller ends up with the edit and stamp that
// were handed to write. They stay changed even if the write then fails.
base::Result<bool> Catalog::put(Record& record, const std::atomic<bool>* stop) {
    if (read_only) return base::fail(std::string(read_only_text));
    if (before_put) before_put();
    Marks ahead;
    const bool took = take_marks_ahead(record, &ahead);
    return write(record, took ? std::optional<Marks>(ahead) : std::nullopt, stop);
}

// True when the row was inserted or changed; false when the stored row was kept or `stop` was
// asked for. A journal line already appended is not taken back if a later step fails.
base::Result<bool> Catalog::write(const Record& record, const std::optional<Marks>& ahead,
                                  const std::atomic<bool>* stop) {
    // A write after the quit's merge puts edits into the log again.
    if (lock.current() == SessionMark::merged) lock.mark(SessionMark::open);
    // While marks are being set, the line carries just the marks, those of `marking` with the
    // folded ones added, instead of the whole record.
    if (marking) {
        Marks marks = *marking;
        if (ahead) marks.add(*ahead);
        MarkedPhoto photo{record.fingerprint, record.file_name, record.path, record.updated_at, marks};
        // Journaled already when its line gave the row this stamp.
        const auto journaled = marks_journaled.find(photo.fingerprint);
        const bool in = journaled != marks_journaled.end() && journaled->second == photo.updated_at;
        // A held line is gathered here and not appended, so it reaches no journal until the
        // contents of marks_held are written. Either branch moves `photo` away, so nothing after
        // them may read it.
        if (!in && marks_held) {
            marks_held->push_back(std::move(photo));
        } else if (!in) {
            if (auto r = journal.append_line(checked_line(marks_change_json({std::move(photo)}))); !r)
                return base::fail("couldn't write the edit journal", r.error());
        }
    } else if (auto r = journal.append(record); !r) {
        // Returning here leaves the database untouched, so no row is written whose line failed to
        // append.
        return base::fail("couldn't write the edit journal", r.error());
    }
    // Lies between the line and the row: a process that ends here leaves the journal ahead of the
    // database.
    file_io::crash_point("journal-appended");
    // Asked only once the change has its line or is held, so stopping skips just the row.
    if (stop_asked(stop)) {
        // No merge may let the next open leave the journal for after its first screen.
        lock.keep_open();
        return false;
    }
    auto changed = upsert_record(connection, record);
    // Tests whether the upsert succeeded, not whether it changed anything: a row kept because it
    // is newer also clears the entry. After a failure the edit text is kept in journaled_only, and
    // the error still goes to the caller.
    if (changed) journaled_only.erase(record.fingerprint);
    else journaled_only.insert_or_assign(record.fingerprint, record.edit);
    return changed;
}

namespace {

// The photo's row a statement of its fingerprint gives, if any.
base::Result<std::optional<Record>> record_of(sqlite::Statement& statement, std::string_view fingerprint) {
    if (auto r = statement.bind(fingerprint); !r) return std::unexpected(r.error());
    auto row = statement.step();
    if (!row) return std::unexpected(row.error());
    // No such photo is an empty optional, not an error.
    if (!*row) return std::optional<Record>();
    // The statement is left standing on its row; get_by_blob relies on that to read columns 5 and
    // 6 afterwards.
    auto record = read_record(statement);
    if (!record) return std::unexpected(record.error());
    return std::optional<Record>(std::move(*record));
}

// The row's edit text read straight into its string: as a column, SQLite would first make a
// copy of its own, which for a large edit doubles what reading it costs. None where that can't
// be done (no rowid, or a database whose texts are not UTF-8): then it is read as a column.
std::optional<base::Result<std::optional<Record>>> get_by_blob(sqlite::Connection& connection,
                                                               std::string_view fingerprint) {
    // A blob handle gives the bytes as they are stored, so in a UTF-16 database they wouldn't be
    // the UTF-8 text that a Record holds.
    auto encoding = connection.prepare_cached("PRAGMA encoding");
    if (!encoding) return std::nullopt;
    auto named = encoding->step();
    if (!named || !*named) return std::nullopt;
    if (auto text = encoding->text(0); !text || *text != "UTF-8") return std::nullopt;
    // The CASE gives an empty string in place of a text edit, so SQLite doesn't load it as a
    // column. An edit stored as another type comes through unchanged, and column 6 tells the two
    // apart.
    auto statement = connection.prepare_cached(
        "SELECT fingerprint, file_name, path, updated_at, CASE WHEN typeof(edit) = 'text' THEN '' ELSE edit END AS edit, "
        "rowid, typeof(edit) = 'text' FROM photos WHERE fingerprint = ?1");
    if (!statement) return std::nullopt;
    auto found = record_of(*statement, fingerprint);
    // An error or a missing row is a final answer; get runs its own query only when this function
    // returns none.
    if (!found || !*found) return found;
    auto& record = *found;
    const auto is_text = statement->integer(6);
    const auto rowid = statement->integer(5);
    if (!is_text || !rowid || *is_text != 1) return found;
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(connection.handle(), "main", "photos", "edit", *rowid, 0, &blob) != SQLITE_OK) {
        // Does nothing on the null handle that a failed open leaves.
        sqlite3_blob_close(blob);
        return std::nullopt;
    }
    // A negative count would turn into a huge size in the cast below.
    const int bytes = std::max(sqlite3_blob_bytes(blob), 0);
    int rc = SQLITE_OK;
    // Written by the read alone, not zeroed first. The room given may be more than asked for.
    record->edit.resize_and_overwrite(static_cast<std::size_t>(bytes), [&](char* data, std::size_t) {
        // The read's result is carried out through `rc`, because the callback can only return the
        // final length. On failure that is 0, and the error is returned after the handle is
        // closed.
        if (bytes > 0) rc = sqlite3_blob_read(blob, data, bytes, 0);
        return rc == SQLITE_OK ? static_cast<std::size_t>(bytes) : std::size_t{0};
    });
    // Closed before `rc` is looked at, so a failed read releases the handle too.
    sqlite3_blob_close(blob);
    if (rc != SQLITE_OK) return std::unexpected(sqlite::error_of(connection.handle(), rc));
    return found;
}

}  // namespace

// Tries the direct read first and takes whatever it answers, errors included. The plain column
// query gives the same record at the price of one more copy of the edit.
base::Result<std::optional<Record>> Catalog::get(std::string_view fingerprint) {
    if (auto read = get_by_blob(connection, fingerprint)) return std::move(*read);
    auto statement = connection.prepare_cached(std::string(select_records) + " WHERE fingerprint = ?1");
    if (!statement) return std::unexpected(statement.error());
    return record_of(*statement, fingerprint);
}

// Loads every edit into memory at once, in no promised order. One unreadable row fails the whole
// call, so a caller never gets a partial list.
base::Result<std::vector<Record>> Catalog::all_records() {
    auto statement = connection.prepare(select_records);
    if (!statement) return std::unexpected(statement.error());
    std::vector<Record> records;
    for (;;) {
        auto row = statement->step();
        if (!row) return std::unexpected(row.error());
        if (!*row) return records;
        auto record = read_record(*statement);
        if (!record) return std::unexpected(record.error());
        records.push_back(std::move(*record));
    }
}

// Size and modification time must both match: a file cached at 100 bytes that now has 120 misses
// and is fingerprinted again.
std::optional<std::string> cached_fingerprint(Catalog& catalog, std::string_view path, std::int64_t size,
                                              std::int64_t mtime) {
    return single_text(catalog.connection, "SELECT fingerprint FROM paths WHERE path = ?1 AND size = ?2 AND mtime = ?3",
                       path, size, mtime);
}

// The fingerprint last cached for the path, whatever size and time it had then. fingerprint_of
// turns to it when the file can't be examined, so there is nothing to compare with.
std::optional<std::string> cached_fingerprint_by_path(Catalog& catalog, std::string_view path) {
    return single_text(catalog.connection, "SELECT fingerprint FROM paths WHERE path = ?1", path);
}

// Keeps one row per path, so a changed file's new entry replaces the old one. A failure is only
// logged: the fingerprint in hand is still good, and the cost is computing it again next time.
void cache_fingerprint(Catalog& catalog, std::string_view path, std::int64_t size, std::int64_t mtime,
                       std::string_view fingerprint) {
    auto result = [&]() -> base::Result<void> {
        auto statement = catalog.connection.prepare_cached(
            "INSERT OR REPLACE INTO paths (path, size, mtime, fingerprint) VALUES (?1, ?2, ?3, ?4)");
        if (!statement) return std::unexpected(statement.error());
        if (auto r = statement->bind(path, size, mtime, fingerprint); !r) return r;
        return statement->run();
    }();
    if (!result) base::log::warn(log_target, "Couldn't cache the fingerprint of {}: {}", path, result.error().full());
}

// Damaged history data is logged and reads as no history, so the photo stays usable; only a
// database error fails the call.
base::Result<std::optional<StoredHistory>> Catalog::load_history(std::string_view fingerprint) {
    auto statement = connection.prepare("SELECT data FROM history WHERE fingerprint = ?1");
    if (!statement) return std::unexpected(statement.error());
    if (auto r = statement->bind(fingerprint); !r) return std::unexpected(r.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<StoredHistory>();
    auto data = statement->text(0);
    if (!data) return std::unexpected(data.error());
    auto history = history_from_json(*data);
    if (!history) {
        base::log::warn(log_target, "The edit history of {} is unreadable", fingerprint);
        return std::optional<StoredHistory>();
    }
    return std::optional<StoredHistory>(std::move(*history));
}

// Trims, stamps, journals and then writes the row, in that order.
base::Result<void> Catalog::save_history(std::string_view fingerprint, const StoredHistory& history) {
    if (read_only) return base::fail(std::string(read_only_text));
    auto data = history_to_json(trimmed_history(history, history_step_limit));
    // The new stamp starts from the higher of the history's and the photo's: with 300 and 500,
    // next_stamp is given 500. A missing row counts as 0.
    std::int64_t previous = 0;
    for (const char* sql : {"SELECT updated_at FROM history WHERE fingerprint = ?1",
                            "SELECT updated_at FROM photos WHERE fingerprint = ?1"}) {
        auto statement = connection.prepare(sql);
        if (!statement) return std::unexpected(statement.error());
        if (auto r = statement->bind(fingerprint); !r) return r;
        auto row = statement->step();
        if (!row) return std::unexpected(row.error());
        if (*row)
            if (auto at = statement->integer(0)) previous = std::max(previous, *at);
    }
    const JournaledHistory kept{std::string(fingerprint), next_stamp(previous, now_ms()), std::move(data)};
    // The line comes before the row, so a failed append leaves the stored history as it was.
    if (auto r = history_journal.append(kept); !r) return base::fail("couldn't write the history journal", r.error());
    // Replaces without comparing stamps, unlike upsert_history, as the stamp was just derived from
    // the stored ones.
    auto statement =
        connection.prepare("INSERT OR REPLACE INTO history (fingerprint, updated_at, data) VALUES (?1, ?2, ?3)");
    if (!statement) return std::unexpected(statement.error());
    if (auto r = statement->bind(fingerprint, kept.updated_at, kept.data); !r) return r;
    return statement->run();
}

// Gives what can be found out and reports no error: a query that can't be prepared leaves the
// photo count at its initial value.
CatalogStatus Catalog::count_photos() {
    CatalogStatus status;
    // Photos with edits: a row whose edit went back to the defaults (an edit undone) holds none,
    // and neither does one with a rating or flag alone, which isn't an edit. A row that doesn't
    // read as an edit still holds something.
    if (auto statement = connection.prepare("SELECT edit FROM photos")) {
        using vantrel_core::edit::Edit;
        // A failed step ends the loop just as the last row does, keeping the count reached so far.
        for (auto row = statement->step(); row && *row; row = statement->step()) {
            // Read where SQLite holds it: a large edit isn't copied once more.
            const auto text = statement->text_view(0);
            if (!text) continue;
            const auto edit = Edit::outline_from_json(*text);
            if (!edit || edit->is_edited()) ++status.photo_count;
        }
    }
    const auto database = database_path();
    auto wal = database;
    // Appends to the file name itself, where `/=` would add a path component. The log is part of
    // the size because changes stay in it until a checkpoint moves them into the database.
    wal += "-wal";
    status.size_bytes = file_io::size_or_zero(database) + file_io::size_or_zero(wal);
    for (const auto& backup : list_backups(folder)) {
        struct stat st {};
        // A backup can vanish between the listing and this call; it is then passed over.
        if (::stat(backup.c_str(), &st) != 0) continue;
        const FileTime time{st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
        // Newest by modification time, not by the name's date or number.
        if (!status.newest_backup || time > *status.newest_backup) status.newest_backup = time;
    }
    return status;
}

base::Result<std::string> Catalog::fingerprint_of(const std::filesystem::path& path) {
    if (photo_library.contains(path)) {
        // A library photo is known by its identifier, so its file isn't read here. Without an
        // identifier the error has the kind that is_only_in_cloud recognises.
        auto id = photo_library.identifier(path);
        if (!id) return std::unexpected(only_in_cloud());
        return fmt::format("library:{}", *id);
    }
    const auto text = path_text(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Saved at once, because the cache lookup on the next line goes through SQLite, whose
        // system calls can overwrite errno.
        const int error_number = errno;
        // Lets a photo whose file is out of reach, say on an unplugged drive, still be matched to
        // its stored edit.
        if (auto cached = cached_fingerprint_by_path(*this, text)) return std::move(*cached);
        return base::fail(fmt::format("couldn't read {}", text), base::os_error(error_number));
    }
    const auto size = static_cast<std::int64_t>(st.st_size);
    const auto mtime = mtime_ns(st);
    if (auto cached = cached_fingerprint(*this, text, size, mtime)) return std::move(*cached);
    auto computed = fingerprint::fingerprint_file(path);
    if (!computed) return base::fail(fmt::format("couldn't read {}", text), computed.error());
    // Stores the size and time taken before the file was read. If the file changed during the
    // read, its new time or size misses this entry and the next call computes again.
    cache_fingerprint(*this, text, size, mtime, *computed);
    return std::move(*computed);
}

// A folder that is missing or can't be opened gives an empty list. The order is whatever the
// directory yields, so callers that need the newest must compare.
std::vector<std::filesystem::path> list_backups(const std::filesystem::path& catalog_folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(catalog_folder / backups_folder_name, ec);
    if (ec) return out;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const auto& path = it->path();
        // The leading dot belongs to extension(). A name such as ".newest-checked" has no
        // extension by the library's rules, so the marker files beside the backups drop out here.
        if (path.extension().native() != fmt::format(".{}", backup_extension)) continue;
        // Asked of the entry, never by opening it: a FIFO would hold whoever opens it for ever.
        // What is no file (or no link to one) was never written here as a backup.
        struct stat st {};
        // stat follows links, so a link to a regular file counts, while a dangling link fails the
        // call and is left out.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(path);
    }
    return out;
}

}  // namespace vantrel_store::catalog
