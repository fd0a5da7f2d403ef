/*
 * Tests the photo catalog against a real SQLite database and real journal files in temporary
 * folders. open_catalog puts a Catalog together by hand; the tests then call put, get,
 * fingerprint_of, save_history and the rest, and reach through catalog.connection to inspect,
 * damage or drop what lies beneath. Together they pin down which record wins, that the journal is
 * written before the table, how the fingerprint cache answers, and what still works when a row, a
 * table or a file is bad or gone.
 */
#include "store/catalog/catalog.hpp"

#include "base/log.hpp"
#include "store/fingerprint.hpp"
#include "history_helpers.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;

namespace {

// The tables are made before the connection is moved into the Catalog, and the history journal is
// attached afterwards through its field, since the constructor takes only the edit journal. The
// checks are EXPECT because ASSERT returns without a value, which a function returning a Catalog
// can't do.
Catalog open_catalog(const fs::path& folder) {
    auto connection = sqlite::Connection::open(folder / database_name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    EXPECT_TRUE(connection);
    // In this mode SQLite keeps recent writes in a separate -wal file, which CatalogPageFigures
    // adds to the catalog's size.
    EXPECT_TRUE(connection->execute_batch("PRAGMA journal_mode = WAL;"));
    EXPECT_TRUE(create_tables(*connection));
    EXPECT_TRUE(create_history_table(*connection));
    auto journal = Journal::open(folder / journal_name);
    EXPECT_TRUE(journal);
    Catalog catalog(folder, std::move(*journal), std::move(*connection));
    auto history_journal = HistoryJournal::open(folder / history_journal_name);
    EXPECT_TRUE(history_journal);
    catalog.history_journal = std::move(*history_journal);
    return catalog;
}

// The name goes into the path too, so "b.jpg" gives "/photos/b.jpg" and a comparison of whole
// records notices a move. It is used twice and so isn't moved from.
Record catalog_record(std::string fingerprint, std::int64_t updated_at, std::string edit, std::string name = "a.jpg") {
    return Record{std::move(fingerprint), name, "/photos/" + name, updated_at, std::move(edit)};
}

// A table name can't be bound as a parameter, so it is formatted into the statement; pass literals
// only. COUNT(*) gives one row even for an empty table, so step() must be true when the count is
// 0.
std::int64_t count_rows(Catalog& catalog, const char* table) {
    auto s = catalog.connection.prepare(fmt::format("SELECT COUNT(*) FROM {}", table)).value();
    EXPECT_TRUE(s.step().value());
    return s.integer(0).value();
}

}  // namespace

// open_catalog has already created the tables once. Creating them again must succeed, keep the row
// put in between and leave the schema value at "1".
TEST(Catalog, SchemaCreationIsRepeatable) {
    store_test::TempFolder dir;
    auto catalog = open_catalog(dir.path());
    ASSERT_TRUE(catalog.put(catalog_record("f", 1, "{}")));
    ASSERT_TRUE(create_tables(catalog.connection));
    ASSERT_TRUE(create_history_table(catalog.connection));
    auto s = catalog.connection.prepare("SELECT value FROM meta WHERE key = 'schema'").value();
    ASSERT_TRUE(s.step().value());
    EXPECT_EQ(s.text(0).value(), "1");
    EXPECT_EQ(count_rows(catalog, "photos"), 1);
}

// A later time wins. At the same time the row changes only if the edit text differs: at 100
// against 100, a new name with the same text leaves a.jpg stored, while a new text brings its name
// and path along. The bool that put returns says whether the row changed.
TEST(Catalog, NewerWinsUpsert) {
    struct Case {
        const char* what;
        Record next;
        bool changed;
        Record stored;
    };
    const Record first = catalog_record("fp", 100, "{\"a\":1}");
    const Case cases[] = {
        {"same record", first, false, first},
        {"older", catalog_record("fp", 99, "{\"a\":2}", "b.jpg"), false, first},
        {"equal time, same text", catalog_record("fp", 100, "{\"a\":1}", "b.jpg"), false, first},
        {"equal time, new text", catalog_record("fp", 100, "{\"a\":2}", "b.jpg"), true, catalog_record("fp", 100, "{\"a\":2}", "b.jpg")},
        {"newer, same text, moved", catalog_record("fp", 101, "{\"a\":1}", "c.jpg"), true, catalog_record("fp", 101, "{\"a\":1}", "c.jpg")},
    };
    for (const auto& c : cases) {
        // A fresh catalog for each case makes the first put an insert, which counts as a change.
        store_test::TempFolder dir;
        auto catalog = open_catalog(dir.path());
        EXPECT_TRUE(catalog.put(first).value()) << "insert";
        EXPECT_EQ(catalog.put(c.next).value(), c.changed) << c.what;
        EXPECT_EQ(catalog.get("fp").value(), c.stored) << c.what;
        // Every put writes its journal line, changed or not.
        EXPECT_EQ(replay_journal(dir / journal_name).records.size(), 2u) << c.what;
    }
}

// Calls upsert_record directly, so no journal line is written. When the older record comes second
// it must be accepted without an error, though it changes nothing.
TEST(Catalog, ReplayOrderDoesNotMatter) {
    const Record older = catalog_record("fp", 1, "{\"old\":true}");
    const Record newer = catalog_record("fp", 2, "{\"new\":true}");
    for (const auto& order : {std::vector{older, newer}, std::vector{newer, older}}) {
        store_test::TempFolder dir;
        auto catalog = open_catalog(dir.path());
        for (const auto& r : order) ASSERT_TRUE(upsert_record(catalog.connection, r));
        EXPECT_EQ(catalog.get("fp").value(), newer);
    }
}

TEST(Catalog, JournalFailureLeavesTheTableAlone) {
    store_test::TempFolder dir;
    auto catalog = open_catalog(dir.path());
    // The edit journal is flushed before the table is touched, so a failed flush must leave no row
    // behind. EIO is the error number 5 that the message ends with.
    const std::vector<file_io::Fault> first_flush_fails{{file_io::Op::flush, 1, EIO}};
    std::optional<file_io::FaultInjection> faults(std::in_place, first_flush_fails);
    auto put = catalog.put(catalog_record("fp", 1, "{}"));
    ASSERT_FALSE(put);
    EXPECT_EQ(put.error().full(), "couldn't write the edit journal: Input/output error (os error 5)");
    EXPECT_EQ(catalog.get("fp").value(), std::nullopt);
    // emplace destroys the used injection and arms a new one, so the flush of the history journal
    // is again the first and fails. save_history must keep the same order as put: journal, then
    // table.
    faults.emplace(first_flush_fails);
    auto kept = catalog.save_history("fp", store_test::stored_history(2));
    ASSERT_FALSE(kept);
    EXPECT_EQ(kept.error().full(), "couldn't write the history journal: Input/output error (os error 5)");
    EXPECT_EQ(catalog.load_history("fp").value(), std::nullopt);
}

TEST(Catalog, ReadsRowsStrictly) {
    store_test::TempFolder dir;
    auto catalog = open_catalog(dir.path());
    EXPECT_EQ(catalog.get("none").value(), std::nullopt);
    ASSERT_TRUE(catalog.put(catalog_record("a", 1, "{}")));
    // The catalog stores the edit as plain text and doesn't parse it, so this put succeeds.
    ASSERT_TRUE(catalog.put(catalog_record("b", 2, "not an edit")));
    EXPECT_EQ(catalog.all_records().value().size(), 2u);
    // A column of another type is an error, not a silent conversion.
    ASSERT_TRUE(catalog.connection.execute_batch("UPDATE photos SET updated_at = 'soon' WHERE fingerprint = 'b';"));
    auto bad = catalog.get("b");
    ASSERT_FALSE(bad);
    // Columns are counted from zero: fingerprint, name, path, updated_at, edit.
    EXPECT_EQ(bad.error().message(), "Invalid column type Text at index: 3, name: updated_at");
    // One bad row fails the whole listing, while a row that is intact can still be read by itself.
    EXPECT_FALSE(catalog.all_records());
    EXPECT_TRUE(catalog.get("a"));
    // The edit itself, of another type, and in a catalog whose texts are UTF-16.
    ASSERT_TRUE(catalog.connection.execute_batch("UPDATE photos SET edit = x'7b7d' WHERE fingerprint = 'a';"));
    auto blob = catalog.get("a");
    ASSERT_FALSE(blob);
    EXPECT_EQ(blob.error().message(), "Invalid column type Blob at index: 4, name: edit");

    store_test::TempFolder utf16;
    {
        auto connection = sqlite::Connection::open(utf16 / database_name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_TRUE(connection && connection->execute_batch("PRAGMA encoding = 'UTF-16le';"));
    }
    auto other = open_catalog(utf16.path());
    // Bytes outside ASCII must come back unchanged. Each hex escape ends where it should because
    // the t or the quote after it isn't a hex digit.
    const std::string edit = "{\"preset\":\"\xc3\xa9t\xc3\xa9\"}";
    ASSERT_TRUE(other.put(catalog_record("c", 1, edit)));
    EXPECT_EQ(other.get("c").value().value().edit, edit);
}

TEST(Catalog, ValuesAreBoundNotSpliced) {
    store_test::TempFolder dir;
    auto catalog = open_catalog(dir.path());
    // The quote would end an SQL literal and let the rest run as a statement if values were pasted
    // in. The text serves as fingerprint, name, path and edit at once, and the later count needs
    // the photos table to be still there.
    const std::string hostile = "x'); DROP TABLE photos; --";
    ASSERT_TRUE(catalog.put(catalog_record(hostile, 1, hostile, hostile)));
    EXPECT_EQ(catalog.get(hostile).value()->edit, hostile);
    EXPECT_EQ(count_rows(catalog, "photos"), 1);
}

TEST(Catalog, FingerprintsAreCachedByPathSizeAndTime) {
    store_test::TempFolder dir;
    auto catalog = open_catalog(dir.path());
    const auto photo = dir / "IMG_1.JPG";
    store_test::write_bytes(photo, "first content");
    const auto first = catalog.fingerprint_of(photo).value();
    EXPECT_EQ(first, fingerprint::fingerprint_file(photo).value());
    EXPECT_EQ(count_rows(catalog, "paths"), 1);

    // Same size and time: the cache answers, even though the content changed underneath.
    const auto time = fs::last_write_time(photo);
    // Both texts are 13 bytes long, so the size stays the same. Writing changes the modification
    // time, which is why it is set back afterwards.
    store_test::write_bytes(photo, "other content");
    fs::last_write_time(photo, time);
    EXPECT_EQ(catalog.fingerprint_of(photo).value(), first);

    // A new modification time misses the cache and replaces the row.
    fs::last_write_time(photo, time + std::chrono::seconds(5));
    const auto second = catalog.fingerprint_of(photo).value();
    EXPECT_NE(second, first);
    EXPECT_EQ(count_rows(catalog, "paths"), 1);

    // A vanished file (an unmounted drive) is still known by its path.
    fs::remove(photo);
    // Size and time can't be read any more, so the cached row answers by path alone. A path
    // without a row has nothing to fall back on and gives the read error.
    EXPECT_EQ(catalog.fingerprint_of(photo).value(), second);
    auto unknown = catalog.fingerprint_of(dir / "never.jpg");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().full(),
              fmt::format("couldn't read {}: No such file or directory (os error 2)", (dir / "never.jpg").string()));
}

TEST(Catalog, PhotoLibraryPaths) {
    store_test::TempFolder dir;
    auto catalog = open_catalog(dir.path());
    // These two callbacks stand in for the system's photo library: contains claims a path,
    // identifier gives its ID, or nothing when the photo isn't on this machine. A claimed path
    // gets "library:" and the ID as its fingerprint and adds no row to paths.
    catalog.photo_library.contains = [](const fs::path& p) { return p.string().starts_with("/Library/"); };
    catalog.photo_library.identifier = [](const fs::path& p) -> std::optional<std::string> {
        if (p.filename() == "local.heic") return "ID-1";
        return std::nullopt;
    };
    EXPECT_EQ(catalog.fingerprint_of("/Library/local.heic").value(), "library:ID-1");
    auto cloud = catalog.fingerprint_of("/Library/cloud.heic");
    ASSERT_FALSE(cloud);
    EXPECT_TRUE(is_only_in_cloud(cloud.error()));
    EXPECT_EQ(cloud.error().message(), "the photo is only in the cloud");
    EXPECT_EQ(count_rows(catalog, "paths"), 0);
}

TEST(Catalog, FailedCacheWriteIsOnlyLogged) {
    store_test::TempFolder dir;
    auto catalog = open_catalog(dir.path());
    // Without the table nothing can be cached. The fingerprint must still be worked out from the
    // file and returned, with the failure going to the log.
    ASSERT_TRUE(catalog.connection.execute_batch("DROP TABLE paths;"));
    store_test::write_bytes(dir / "a.jpg", "abc");
    base::log::Capture capture;
    EXPECT_EQ(catalog.fingerprint_of(dir / "a.jpg").value(), fingerprint::fingerprint_file(dir / "a.jpg").value());
    EXPECT_TRUE(capture.contains("vantrel_store::catalog", "Couldn't cache the fingerprint of"));
}

TEST(Catalog, StoredHistories) {
    store_test::TempFolder dir;
    auto catalog = open_catalog(dir.path());
    EXPECT_EQ(catalog.load_history("fp").value(), std::nullopt);
    const StoredHistory history = store_test::stored_history(3);
    ASSERT_TRUE(catalog.save_history("fp", history));
    EXPECT_EQ(catalog.load_history("fp").value(), history);

    // Saving keeps at most 100 steps, the current one among them.
    ASSERT_TRUE(catalog.save_history("fp", store_test::stored_history(150)));
    auto loaded = vantrel_core::edit::EditHistory::from_json(catalog.load_history("fp").value()->json);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->steps().size(), 100u);
    // Index 99 is the last of the 100 steps kept. The exposure below checks that it is still the
    // same step and not merely the right position.
    EXPECT_EQ(loaded->current(), 99u);
    EXPECT_EQ(loaded->current_step().edit.develop.exposure, 149.0f);

    // A history without steps has nothing for current to point at, so it loads as none, just like
    // a missing row.
    ASSERT_TRUE(catalog.connection.execute_batch(R"(UPDATE history SET data = '{"current":0,"paint":{},"steps":[]}';)"));
    EXPECT_EQ(catalog.load_history("fp").value(), std::nullopt);

    // Data that doesn't parse also loads as none and not as an error, but the log names the photo.
    ASSERT_TRUE(catalog.connection.execute_batch("UPDATE history SET data = '{broken' WHERE fingerprint = 'fp';"));
    base::log::Capture capture;
    EXPECT_EQ(catalog.load_history("fp").value(), std::nullopt);
    EXPECT_TRUE(capture.contains("vantrel_store::catalog", "The edit history of fp is unreadable"));
}

TEST(Catalog, CatalogPageFigures) {
    store_test::TempFolder dir;
    auto catalog = open_catalog(dir.path());
    ASSERT_TRUE(catalog.put(catalog_record("a", 1, R"({"rating": 3})")));
    ASSERT_TRUE(catalog.put(catalog_record("b", 1, R"({"develop": {"exposure": 0.5}})")));
    // Photos with edits, not rows: an edit back at the defaults holds none, nor does a rating or
    // flag alone; one that doesn't read still holds something.
    ASSERT_TRUE(catalog.put(catalog_record("c", 1, "{}")));
    ASSERT_TRUE(catalog.put(catalog_record("d", 1, R"({"rating": 0})")));
    ASSERT_TRUE(catalog.put(catalog_record("e", 1, "{broken")));
    ASSERT_TRUE(catalog.put(catalog_record("f", 1, R"({"flag": "reject"})")));
    ASSERT_TRUE(catalog.put(catalog_record("g", 1, R"({"develop": {"contrast": 10}, "rating": 2})")));
    auto status = catalog.count_photos();
    // Of the seven rows, b (exposure), e (unreadable) and g (contrast beside a rating) count.
    EXPECT_EQ(status.photo_count, 3u);
    auto wal = catalog.database_path();
    // += appends to the file name itself, where / would start a new path component.
    wal += "-wal";
    ASSERT_GT(fs::file_size(wal), 0u);
    EXPECT_EQ(status.size_bytes, fs::file_size(catalog.database_path()) + fs::file_size(wal));
    // There is no Backups folder yet, which must read as no backup.
    EXPECT_EQ(status.newest_backup, std::nullopt);

    fs::create_directories(dir / "Backups");
    const auto now = fs::file_time_type::clock::now();
    // Ages are in hours, so daily-2 at 10 is the newest real backup. The two names that aren't
    // backups have age 0 and would win if they were counted. The first pair fixes the element type
    // for the others.
    for (auto [name, age] : {std::pair{"session-1.vrlcatalog", 30}, {"daily-2.vrlcatalog", 10}, {"notes.txt", 0},
                             {".vrlcatalog", 0}, {"weekly-3.vrlcatalog", 20}}) {
        store_test::write_bytes(dir / "Backups" / name, "x");
        fs::last_write_time(dir / "Backups" / name, now - std::chrono::hours(age));
    }
    EXPECT_EQ(list_backups(dir.path()).size(), 3u);
    status = catalog.count_photos();
    ASSERT_TRUE(status.newest_backup);
    // FileTime holds seconds and nanoseconds as stat gives them, while the clock of
    // std::filesystem may count from another epoch, so the expected value is read with stat.
    struct stat st {};
    ASSERT_EQ(::stat((dir / "Backups" / "daily-2.vrlcatalog").c_str(), &st), 0);
    EXPECT_EQ(*status.newest_backup, (FileTime{st.st_mtim.tv_sec, st.st_mtim.tv_nsec}));

    // count_photos returns plain figures with no error to check, so a failed query shows as 0
    // photos.
    ASSERT_TRUE(catalog.connection.execute_batch("DROP TABLE photos;"));
    EXPECT_EQ(catalog.count_photos().photo_count, 0u);
}
