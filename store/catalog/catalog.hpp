#pragma once
// The open edit catalog and the statements it runs on its database.
#include "base/error.hpp"
#include "records/edit/mask.hpp"
#include "store/catalog/history_form.hpp"
#include "store/catalog/history_journal.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/marks_record.hpp"
#include "store/catalog/photo_library.hpp"
#include "store/catalog/record.hpp"
#include "store/catalog/row_verdict.hpp"
#include "store/catalog/session_lock.hpp"
#include "store/file_io.hpp"
#include "store/sqlite.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::edit {
struct Edit;
enum class PhotoFlag : std::uint8_t;
}  // namespace vantrel_core::edit

namespace vantrel_store::catalog {

struct Store;
struct PasteTools;

inline constexpr std::string_view log_target = "vantrel_store::catalog";
inline constexpr std::string_view database_name = "VANTReL.vrlcatalog";
inline constexpr std::string_view journal_name = "edits.journal";
inline constexpr std::string_view backups_folder_name = "Backups";
inline constexpr std::string_view backup_extension = "vrlcatalog";
// A journal at least this large (some hundred edits) waits at the start when it may.
inline constexpr std::uint64_t journal_waits_from = 256 * 1024;

// The kind of error given for a photo-library photo that has no local identifier.
inline constexpr std::string_view only_in_cloud_kind = "only_in_cloud";
base::Error only_in_cloud();
bool is_only_in_cloud(const base::Error& error);

struct RecoveryReport {
    std::filesystem::path damaged_copy;
    std::string reason;
    std::optional<std::filesystem::path> restored_from;
    // Newer backups that failed their check: edits saved between them and `restored_from` that
    // were no longer in the journal are lost, and the user must be told so.
    std::vector<std::filesystem::path> unusable_backups;
    // Edits that came back from what the damaged file (and backups newer than the one restored)
    // could still be read of.
    std::uint64_t salvaged = 0;
};

// A file's modification time, ordered by (seconds, nanoseconds).
struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    friend auto operator<=>(const FileTime&, const FileTime&) = default;
};

struct CatalogStatus {
    std::uint64_t photo_count = 0;  // photos whose edit changes the picture (more than marks)
    std::uint64_t size_bytes = 0;  // the database and its write-ahead log
    std::optional<FileTime> newest_backup;
};

// What an import wrote, and the photos whose rows it refused with the reason for each.
struct ImportOutcome {
    struct Refused {
        std::string file_name;
        std::string reason;
        bool operator==(const Refused&) const = default;
    };
    std::uint64_t changed = 0;
    std::vector<Refused> refused;
};

// Whether a quit asked the long steps of an open to stop.
inline bool stop_asked(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(); }

class Catalog {
public:
    Catalog(std::filesystem::path folder, Journal journal, sqlite::Connection connection)
        : folder(std::move(folder)), journal(std::move(journal)), connection(std::move(connection)) {}
    Catalog(Catalog&&) = default;
    Catalog& operator=(Catalog&&) = default;

    // Takes the lock, opens (or recovers) the database, replays the journal, takes the open-time
    // backups and only then empties the journal.
    static base::Result<Catalog> open(const std::filesystem::path& folder);
    // The same for the program's start: a large journal of a last session that merged all of it
    // into the database file (its quit's flush, a close) waits, so that the first screen doesn't;
    // `finish_open` takes it in, takes the open-time backups and empties it.
    // Once `stop` is set (a quit began) the journals' replay writes no more, and the merge, the
    // backups and the journals' emptying are left to the next open: the journals keep all of it.
    static base::Result<Catalog> open_for_start(const std::filesystem::path& folder,
                                                const std::atomic<bool>* stop = nullptr);
    base::Result<void> finish_open(const std::atomic<bool>* stop = nullptr);
    // When the catalog can't be opened for writing (a read-only or full disk): its database and
    // journal read into memory, so that the edits show; every write is refused.
    static base::Result<Catalog> open_read_only(const std::filesystem::path& folder);

    // Journal line first, then the newer-wins upsert; whether a row changed. With `stop` set once
    // the line is in, the row is left to the next open, which replays the journal first.
    base::Result<bool> put(const Record& record, const std::atomic<bool>* stop = nullptr);
    // The same, the record taking in the marks journaled ahead for its photo (see `marks_ahead`).
    base::Result<bool> put(Record& record, const std::atomic<bool>* stop = nullptr);
    base::Result<std::optional<Record>> get(std::string_view fingerprint);
    base::Result<std::vector<Record>> all_records();

    base::Result<std::optional<StoredHistory>> load_history(std::string_view fingerprint);
    // History journal line first, then the row; its stamp runs on from the photo's stored edit and
    // history, so that the newest history is the newest however the clock moves.
    base::Result<void> save_history(std::string_view fingerprint, const StoredHistory& history);

    CatalogStatus count_photos();

    // Whether this catalog has no row for the record's photo or an older one.
    base::Result<bool> is_newer(const Record& record);
    // Merges another catalog file's rows that are newer here. `readings` are the verdicts kept on
    // the stored edits, judged whole where none is kept.
    base::Result<ImportOutcome> import_from(const std::filesystem::path& path, RowReadings* readings = nullptr);

    // A folder's edit file (a path ending in ".vantrel") or else another catalog file: rows
    // newer than this catalog's are written here. Either comes from outside, so a row passes
    // the checks a photo's own load makes (a file name of one path component, an edit that
    // reads whole) or is refused, and so is one over a stored edit that doesn't read whole.
    base::Result<ImportOutcome> import_edits(const std::filesystem::path& path, RowReadings* readings = nullptr);

    // Saving and loading one photo's edit through the store. A save gives a warning text when
    // the edit reached the catalog but not the photo folder's edit file.
    // `known` keys a photo whose file is gone and whose path the cache no longer names.
    static base::Result<std::optional<std::string>> save_edit(Store& store, const std::filesystem::path& photo,
                                                              const vantrel_core::edit::Edit& edit,
                                                              const std::optional<std::string>& known = std::nullopt);
    // None when nothing is stored; an error of the unreadable-edit kind for a stored edit this
    // build can't read (it is kept as it is).
    // Read `header_only`, its fills are 1 × 1 stand-ins and its strokes have no points: enough
    // for the marks, without decoding them; `text` then takes the text the edit was read from
    // when it holds a paint operation (read packed, a fill).
    static base::Result<std::optional<vantrel_core::edit::Edit>> load_edit(
        Store& store, const std::filesystem::path& photo,
        vantrel_core::edit::FillReading reading = vantrel_core::edit::FillReading::whole, std::string* text = nullptr);
    // What the photo shows: the stored edit, or for one this build can't read the default edit
    // with the rating and flag of its text, and why it can't be read.
    struct Shown;
    static base::Result<Shown> load_edit_to_show(
        Store& store, const std::filesystem::path& photo,
        vantrel_core::edit::FillReading reading = vantrel_core::edit::FillReading::whole);
    static base::Result<vantrel_core::edit::Edit> set_rating_and_flag(Store& store, const std::filesystem::path& photo,
                                                                      std::optional<std::uint8_t> rating,
                                                                      std::optional<vantrel_core::edit::PhotoFlag> flag);
    static base::Result<vantrel_core::edit::Edit> paste_onto(Store& store, const std::filesystem::path& photo,
                                                             const vantrel_core::edit::Edit& source,
                                                             const PasteTools& tools);
    // Replaces the catalog by a backup and reopens it. On failure the slot is empty unless the
    // backup was refused before anything changed on disk.
    static base::Result<void> restore_from_backup(std::optional<Store>& store, const std::filesystem::path& backup);

    // The photo's content fingerprint, from the path cache when the file's size and modification
    // time are unchanged, else by hashing it.
    base::Result<std::string> fingerprint_of(const std::filesystem::path& path);

    std::filesystem::path database_path() const { return folder / database_name; }

    std::filesystem::path folder;
    // Declared before the connection so that it is released only after the database is closed.
    SessionLock lock;
    Journal journal;
    // Not open until `open` opens it: saving a history fails without it.
    HistoryJournal history_journal;
    sqlite::Connection connection;
    std::optional<RecoveryReport> recovery;
    std::uint64_t journal_records_added = 0;
    std::uint64_t damaged_lines_skipped = 0;
    // Journals with lines that couldn't be taken in (over the cap, or damaged): kept under
    // another name instead of emptied (or left as they are when that fails), and said.
    struct JournalKeptAside {
        std::string what;  // "edit journal", "history journal"
        std::filesystem::path kept;
        std::uint64_t lines = 0;  // over the cap
        bool moved = false;       // kept under another name
        std::uint64_t damaged = 0;  // the other lines that couldn't be read
        std::vector<std::string> names;  // the photos of those whose names can still be read
        DamagedHeld held;                // what else they held, as far as it can be read
    };
    std::vector<JournalKeptAside> journals_kept_aside;
    // Said to the user after the open: why no backup was made, what the full check found, and
    // edits of the last session that were lost with both of the files that held them.
    std::optional<std::string> backup_problem;
    // Whether this open is the first to find that kind of backup problem (it is said once).
    bool backup_problem_is_news = false;
    // Opened for writing on a disk too full for a save: "the catalog's disk is full (…)".
    std::optional<std::string> disk_full;
    std::optional<std::string> damage_found;
    std::optional<std::string> lost_session;
    PhotoLibrary photo_library;
    // Opened by `open_read_only`: saves are refused.
    bool read_only = false;
    // Read from its file alone, its log unreadable: the newest edits may be missing.
    bool read_without_log = false;
    // Bytes of the journal that wait to be taken in (`open_for_start`); none once they are.
    std::optional<std::uint64_t> journal_waits;
    // Edits whose journal line is in but whose row the database refused (a full disk), by photo:
    // the next open replays them, so a quit that can keep them nowhere else loses none of them.
    std::map<std::string, std::string, std::less<>> journaled_only;
    // Set while the edit `put` is given is only the photo's saved edit with these marks set: its
    // journal line is then the photos' keys and the marks, not the edit.
    const Marks* marking = nullptr;
    // Within a batch such photos are gathered, and journaled as one line before its commit.
    std::optional<MarksChange> marks_held;
    // Of them, the photos whose marks the batch journaled before writing any of them, with the
    // stamp each row is written with: no later than that of a change journaled after it.
    std::map<std::string, std::int64_t, std::less<>> marks_journaled;
    // Changes of marks that came while an earlier request was written, by photo in the order they
    // came: journaled at once (or, refused by the journal, copied for a kill), and written in their
    // turn. A row written for the photo meanwhile takes them in and is stamped above them, so that
    // its line never hides them at the next open's replay.
    struct MarksAhead {
        std::int64_t stamp = 0;
        Marks marks;
        std::uint64_t id = 0;  // the change's, in the order they came
        bool journaled = true;
        std::string path;
    };
    std::map<std::string, std::vector<MarksAhead>, std::less<>> marks_ahead;
    // Called before each row is written: a long write looks at what came meanwhile.
    std::function<void()> before_put;

private:
    // The marks journaled ahead set in the record, stamped above them; false when none wait.
    bool take_marks_ahead(Record& record, Marks* taken);
    base::Result<bool> write(const Record& record, const std::optional<Marks>& ahead, const std::atomic<bool>* stop);
};

inline constexpr std::string_view read_only_text = "the catalog is open read-only";
// The kinds of the open's errors that a read-only open can't help with.
inline constexpr std::string_view in_use_kind = "catalog_in_use";
inline constexpr std::string_view newer_kind = "catalog_newer";
// Whether an open that failed this way may still be read.
bool read_only_may_help(const base::Error& error);

// The first three tables and the schema version, in one transaction.
base::Result<void> create_tables(sqlite::Connection& connection);
// The history table; run on every open.
base::Result<void> create_history_table(sqlite::Connection& connection);

// A row of "SELECT fingerprint, file_name, path, updated_at, edit"; other column types are errors.
base::Result<Record> read_record(const sqlite::Statement& row);

// The photo's row in a database, if any (as the journal's lines so far left it, at an open).
base::Result<std::optional<Record>> row_of(sqlite::Connection& connection, std::string_view fingerprint);

// The newer-wins upsert alone (journal replay and import use it too); whether a row changed.
base::Result<bool> upsert_record(sqlite::Connection& connection, const Record& record);
// The same rule for a history row: it replaces the stored one unless that one is newer.
base::Result<void> upsert_history(sqlite::Connection& connection, std::string_view fingerprint, std::int64_t updated_at,
                                  std::string_view data);

std::optional<std::string> cached_fingerprint(Catalog& catalog, std::string_view path_text, std::int64_t size,
                                              std::int64_t mtime);
std::optional<std::string> cached_fingerprint_by_path(Catalog& catalog, std::string_view path_text);
void cache_fingerprint(Catalog& catalog, std::string_view path_text, std::int64_t size, std::int64_t mtime,
                       std::string_view fingerprint);

// The backup files of a catalog folder ("Backups/*.vrlcatalog"), in directory order: regular files
// and links to them only.
std::vector<std::filesystem::path> list_backups(const std::filesystem::path& catalog_folder);

// A path as text: its bytes decoded as UTF-8, invalid sequences replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace vantrel_store::catalog
