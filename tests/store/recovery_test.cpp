/*
 * Damages a catalog folder on disk in many ways, opens it again and checks what comes back and
 * what is reported. Most tests start from prepare(), which leaves one record in a session backup
 * and a later one in the journal, so each record shows which source was used. Catalog::open does
 * the whole recovery; its outcome is read from the recovery member, the counts beside it and the
 * captured log. The order matters throughout: catalogs are closed before their files are damaged,
 * and backup names are noted before the next open. Other tests hold that a locked catalog is left
 * alone and that a FIFO or device can't stall an open.
 */
#include "base/log.hpp"
#include "catalog_helpers.hpp"
#include "damage_helpers.hpp"
#include "records/edit/edit.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/database.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <future>
#include <thread>
#include <random>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;
using store_test::record;

namespace {

// A catalog whose newest backup holds "backed-up" and whose journal holds "journalled".
void prepare(const fs::path& folder) {
    { ASSERT_TRUE(Catalog::open(folder).value().put(record("backed-up", 1))); }
    // The block above has closed the first catalog by now, so this open finds "backed-up" on disk.
    // An ASSERT that fails in this helper ends the helper and not the test that called it.
    auto catalog = Catalog::open(folder).value();  // its session backup holds "backed-up"
    // Put after this session's backup was made, so a catalog restored from that backup lacks it
    // until the journal is replayed.
    ASSERT_TRUE(catalog.put(record("journalled", 2)));
}

// The same seed gives the same bytes on every run and platform, as the standard fixes the output
// of mt19937, so a failure can be repeated. Each byte is the low eight bits of one draw.
std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// Goes by the largest name, not by modification time, which holds as long as the numbers in the
// names are equally wide. Returns an empty path when there is no session backup.
fs::path newest_session(const fs::path& folder) {
    fs::path newest;
    for (const auto& p : list_backups(folder))
        if (p.filename().string().starts_with("session-") && p > newest) newest = p;
    return newest;
}

// Counts what recoveries have moved aside. The ending tells the parts apart: ".vrlcatalog" for the
// database and "-wal" for its log, which is renamed along with it.
std::size_t count_damaged_copies(const fs::path& folder, std::string_view ending) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        const auto name = e.path().filename().string();
        if (name.starts_with("VANTReL.damaged-") && name.ends_with(ending)) ++n;
    }
    return n;
}

}  // namespace

// Each kind of damage must end the same way: restored from the session backup, completed from the
// journal, with the damaged file kept.
TEST(Recovery, DamagedDatabasesAreRebuilt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& database)> damage;
    };
    // The truncated case adds 100 bytes to the half so that the file ends inside a page: 40,960
    // bytes would become 20,580, which is five pages of 4,096 and 100 bytes over.
    const Case cases[] = {
        {"random bytes", [](const fs::path& db) { store_test::write_bytes(db, random_bytes(fs::file_size(db), 7)); }},
        {"truncated", [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2 + 100); }},
        {"zeroed page",
         [](const fs::path& db) {
             auto bytes = store_test::read_bytes(db);
             // Blanks the second page at SQLite's default page size of 4096. The file header in
             // the first page stays good, so the damage shows only when the check reads further.
             std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\0');
             store_test::write_bytes(db, bytes);
         }},
        {"empty page header",
         [](const fs::path& db) {
             auto bytes = store_test::read_bytes(db);
             // The first 100 bytes of a SQLite file are its header, with the string that marks it
             // as a database; the pages' contents stay as they were.
             std::fill(bytes.begin(), bytes.begin() + 100, '\0');
             store_test::write_bytes(db, bytes);
         }},
    };
    for (const auto& c : cases) {
        store_test::TempFolder dir;
        prepare(dir.path());
        const auto database = dir / "VANTReL.vrlcatalog";
        // Noted before the reopen, since an open makes a session backup of its own and the newest
        // name could then be another one.
        const auto backup = newest_session(dir.path());
        c.damage(database);
        // Has to exist before the open, whose log lines it collects for the checks below.
        base::log::Capture capture;
        auto catalog = Catalog::open(dir.path());
        ASSERT_TRUE(catalog) << c.what << ": " << catalog.error().full();
        ASSERT_TRUE(catalog->recovery) << c.what;
        EXPECT_EQ(catalog->recovery->restored_from, backup) << c.what;
        EXPECT_TRUE(fs::exists(catalog->recovery->damaged_copy)) << c.what;
        EXPECT_FALSE(catalog->recovery->reason.empty());
        EXPECT_TRUE(catalog->get("backed-up").value()) << c.what;
        EXPECT_TRUE(catalog->get("journalled").value()) << c.what;
        // Exactly one: "backed-up" arrives with the restored backup, and the journal adds just
        // "journalled".
        EXPECT_EQ(catalog->journal_records_added, 1u) << c.what;
        EXPECT_TRUE(pragma_check(catalog->connection, "integrity_check")) << c.what;
        EXPECT_TRUE(capture.contains("vantrel_store::catalog", "is damaged (")) << c.what;
        EXPECT_TRUE(capture.contains("vantrel_store::catalog::recovery",
                                     fmt::format("Catalog rebuilt from Some(\"{}\")", backup.string())))
            << c.what;
    }
}

TEST(Recovery, SkipsDamagedBackupsAndSaysSo) {
    store_test::TempFolder dir;
    prepare(dir.path());
    auto sessions = list_backups(dir.path());
    std::sort(sessions.begin(), sessions.end());
    // Newest first by modification time: make the newest unusable.
    const auto now = fs::file_time_type::clock::now();
    // Moves the real backups into the past, one minute apart in name order: the first is ten hours
    // old, the second nine hours and 59 minutes. The spoilt one, stamped with the present, is then
    // tried first.
    for (std::size_t i = 0; i < sessions.size(); ++i)
        fs::last_write_time(sessions[i], now - std::chrono::hours(10) + std::chrono::minutes(i));
    // The large number puts it last by name too, so it is the newest whichever way backups are
    // ordered.
    const auto newest = dir / "Backups" / "session-999999999999999.vrlcatalog";
    store_test::write_bytes(newest, random_bytes(8192, 3));
    fs::last_write_time(newest, now);
    store_test::write_bytes(dir / "VANTReL.vrlcatalog", random_bytes(8192, 4));

    base::log::Capture capture;
    auto catalog = Catalog::open(dir.path()).value();
    ASSERT_TRUE(catalog.recovery);
    ASSERT_TRUE(catalog.recovery->restored_from);
    EXPECT_NE(*catalog.recovery->restored_from, newest);
    // Lists the backup that was tried and refused, and not the one that was restored.
    EXPECT_EQ(catalog.recovery->unusable_backups, std::vector<fs::path>{newest});
    // One warning for one refused backup: neither silence nor a repeat for the same file passes.
    std::size_t warnings = 0;
    for (const auto& line : capture.lines())
        if (line.target == "vantrel_store::catalog::recovery" && line.message.starts_with("Snapshot ")) ++warnings;
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(catalog.get("journalled").value());
}

TEST(Recovery, NoBackupsStartsEmpty) {
    store_test::TempFolder dir;
    prepare(dir.path());
    // The list is complete before the loop starts, so removing files doesn't disturb the walk.
    for (const auto& p : list_backups(dir.path())) fs::remove(p);
    store_test::write_bytes(dir / "VANTReL.vrlcatalog", "not a database at all, just some text that is long enough");
    // A damaged log beside it moves aside with the same stamp.
    store_test::write_bytes(dir / "VANTReL.vrlcatalog-wal", random_bytes(5000, 9));
    base::log::Capture capture;
    auto catalog = Catalog::open(dir.path()).value();
    ASSERT_TRUE(catalog.recovery);
    EXPECT_FALSE(catalog.recovery->restored_from);
    EXPECT_TRUE(capture.contains("vantrel_store::catalog::recovery", "Catalog rebuilt from None"));
    // With the backups gone and the file mere text, no source holds this record any more. The
    // journal no longer carries it either, as the session after it had started afresh.
    EXPECT_FALSE(catalog.get("backed-up").value());
    EXPECT_TRUE(catalog.get("journalled").value());
    // Appending with += adds to the file name itself, where /= would make a path below it.
    auto wal_copy = catalog.recovery->damaged_copy;
    wal_copy += "-wal";
    EXPECT_TRUE(fs::exists(wal_copy));
    EXPECT_EQ(count_damaged_copies(dir.path(), "-wal"), 1u);
}

// Holds that both records survive and the result passes the full check. Whether the open reports a
// recovery is left open here, so either way of dealing with the log passes.
TEST(Recovery, DamagedLogBesideAGoodDatabaseLosesNothing) {
    store_test::TempFolder dir;
    prepare(dir.path());
    store_test::write_bytes(dir / "VANTReL.vrlcatalog-wal", random_bytes(40000, 5));
    auto catalog = Catalog::open(dir.path());
    ASSERT_TRUE(catalog) << catalog.error().full();
    EXPECT_TRUE(catalog->get("backed-up").value());
    EXPECT_TRUE(catalog->get("journalled").value());
    EXPECT_TRUE(pragma_check(catalog->connection, "integrity_check"));
}

// A FIFO, a device or a folder in the place of the catalog file or its log is never read (SQLite
// would wait on it for ever, read without end, or not open it): it counts as damage whatever else
// holds edits, is moved aside as it is, and the catalog comes back from its backup and journal.
TEST(Recovery, WhatIsNoFileInTheCatalogsPlaceIsMovedAsideUnread) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> kinds{
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a folder holding a file",
         [](const fs::path& p) {
             fs::create_directory(p);
             store_test::write_bytes(p / "kept.txt", "the user's own");
         }},
    };
    // The empty ending puts the stranger in the database's place, the other in the place of its
    // write-ahead log.
    for (const auto* ending : {"", "-wal"}) {
        for (const auto& [what, make] : kinds) {
            store_test::TempFolder dir;
            prepare(dir.path());
            auto in_place = dir / "VANTReL.vrlcatalog";
            in_place += ending;
            // Clears the name first, as none of the makers can create something over an existing
            // file. A log that isn't there is no error: remove just returns false.
            fs::remove(in_place);
            make(in_place);
            // symlink_status looks at the link itself; status would follow it and report the
            // device behind /dev/zero.
            const auto type = fs::symlink_status(in_place).type();
            auto catalog = Catalog::open(dir.path());
            ASSERT_TRUE(catalog) << what << ending << ": " << catalog.error().full();
            ASSERT_TRUE(catalog->recovery) << what << ending;
            EXPECT_NE(catalog->recovery->reason.find("not a regular file"), std::string::npos)
                << catalog->recovery->reason;
            // damaged_copy names the database's copy even when the log was at fault, so the log's
            // copy is found by adding the same ending.
            auto aside = catalog->recovery->damaged_copy;
            aside += ending;
            // The same type as before shows that the thing itself was renamed, rather than read
            // and written out as a file.
            EXPECT_EQ(fs::symlink_status(aside).type(), type) << what << ending;
            if (std::string_view(what).ends_with("holding a file")) {
                EXPECT_EQ(store_test::read_bytes(aside / "kept.txt"), "the user's own");
            }
            EXPECT_TRUE(catalog->get("backed-up").value()) << what << ending;
            EXPECT_TRUE(catalog->get("journalled").value()) << what << ending;
        }
    }
}

// Being locked is a passing state: if it counted as damage, a file in use by another connection
// would be moved away from under it.
TEST(Recovery, NeverForFailuresThatAreNotDamage) {
    store_test::TempFolder dir;
    prepare(dir.path());
    const auto database = dir / "VANTReL.vrlcatalog";
    // Locked by another connection.
    {
        auto holder = sqlite::Connection::open(database, SQLITE_OPEN_READWRITE).value();
        // In exclusive locking mode the connection keeps its lock until it closes, which happens
        // at the end of this block; the last open of the test relies on that.
        ASSERT_TRUE(holder.execute_batch("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"));
        auto locked = Catalog::open(dir.path());
        ASSERT_FALSE(locked);
        // message() gives the outermost text alone, while full(), used elsewhere here, is what the
        // tests print to show an error.
        EXPECT_EQ(locked.error().message(), fmt::format("couldn't open the catalog {}", database.string()));
        EXPECT_FALSE(is_damaged(locked.error()));
    }
    EXPECT_EQ(count_damaged_copies(dir.path(), ".vrlcatalog"), 0u);
    EXPECT_TRUE(Catalog::open(dir.path()));
}

// The decision rests on an error's kind and code, not on its words, and must survive any context
// wrapped around it.
TEST(Recovery, DamageIsToldApartByKind) {
    base::Error corrupt("database disk image is malformed");
    // An extended code: 779 is 11 + 3 * 256, and its low byte, 11, is SQLITE_CORRUPT. Comparing
    // the whole number with SQLITE_CORRUPT would miss it.
    corrupt.set_kind("sqlite", SQLITE_CORRUPT_INDEX);
    base::Error not_a_db("file is not a database");
    not_a_db.set_kind("sqlite", SQLITE_NOTADB);
    base::Error busy("database is locked");
    busy.set_kind("sqlite", SQLITE_BUSY);
    base::Error check("quick_check: row 3 missing");
    check.set_kind(std::string(check_failed_kind));
    EXPECT_TRUE(is_damaged(corrupt.context("outer")));
    EXPECT_TRUE(is_damaged(not_a_db));
    EXPECT_TRUE(is_damaged(check.context("a").context("b")));
    EXPECT_FALSE(is_damaged(busy.context("outer")));
    EXPECT_FALSE(is_damaged(base::os_error(EACCES)));
    EXPECT_FALSE(is_damaged(base::Error("the catalog was made by a newer version of VANTReL")));
}

namespace {

// A record whose text reads as an edit, as the program's saves write them.
Record edit_record(std::string fingerprint, std::int64_t at) {
    // Ratings stay within 0 to 5 and vary with the time given: 10 gives 4, 13 gives 1 and 30 gives
    // 0.
    vantrel_core::edit::Edit edit;
    edit.rating = static_cast<std::uint8_t>(at % 6);
    return record(std::move(fingerprint), at, edit.to_compact_json());
}

std::vector<fs::path> backup_files(const fs::path& folder) {
    auto found = list_backups(folder);
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

// With the catalog and every backup damaged, what the damaged file still holds comes back.
TEST(Recovery, SalvagesTheDamagedFileWhenNoBackupIsIntact) {
    store_test::TempFolder dir;
    {
        auto catalog = Catalog::open(dir.path()).value();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(catalog.put(edit_record(fmt::format("a{}", i), 10 + i)));
    }
    { ASSERT_TRUE(Catalog::open(dir.path()).value().put(edit_record("journalled", 20))); }
    store_test::zero_index_page(dir / "VANTReL.vrlcatalog");
    const auto backups = backup_files(dir.path());
    ASSERT_FALSE(backups.empty());
    // Each backup keeps its size and name and loses its content, so it is still listed and tried
    // before it is refused.
    for (const auto& backup : backups) store_test::write_bytes(backup, random_bytes(fs::file_size(backup), 11));

    auto catalog = Catalog::open(dir.path());
    ASSERT_TRUE(catalog) << catalog.error().full();
    ASSERT_TRUE(catalog->recovery);
    EXPECT_FALSE(catalog->recovery->restored_from);
    EXPECT_EQ(catalog->recovery->unusable_backups.size(), backups.size());
    // Four from the damaged file and one from the journal make up the five records, with none
    // counted twice.
    EXPECT_EQ(catalog->recovery->salvaged, 4u);
    EXPECT_EQ(catalog->journal_records_added, 1u);
    for (const auto* fp : {"a0", "a1", "a2", "a3", "journalled"}) EXPECT_TRUE(catalog->get(fp).value()) << fp;
    EXPECT_TRUE(pragma_check(catalog->connection, "integrity_check"));
}

// A catalog that fails the full check is said at once, keeps its journal, and a later recovery
// starts from the backup of the last catalog that passed it, not from copies of the damaged one.
TEST(Recovery, StartsFromTheNewestCheckedBackup) {
    store_test::TempFolder dir;
    {
        auto catalog = Catalog::open(dir.path()).value();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(catalog.put(edit_record(fmt::format("a{}", i), 10 + i)));
    }
    fs::path checked;
    {
        auto catalog = Catalog::open(dir.path()).value();
        EXPECT_FALSE(catalog.damage_found);
        // The marker file holds the bare name of a backup in the same folder, written once a
        // catalog has passed the full check.
        checked = dir / "Backups" / store_test::read_bytes(dir / "Backups" / backups::checked_marker_name);
        ASSERT_TRUE(fs::exists(checked));
    }
    // Damage light enough for the catalog to open and take edits, and found by the full check
    // alone. That is why damage_found is set below while recovery stays empty.
    store_test::spoil_index_key(dir / "VANTReL.vrlcatalog", "a3", '9');
    {
        auto catalog = Catalog::open(dir.path()).value();
        ASSERT_TRUE(catalog.damage_found);
        EXPECT_TRUE(catalog.damage_found->starts_with("integrity_check: ")) << *catalog.damage_found;
        EXPECT_FALSE(catalog.recovery);
        ASSERT_TRUE(catalog.put(edit_record("late", 30)));
    }
    // The same damage again is told once only.
    EXPECT_FALSE(Catalog::open(dir.path()).value().damage_found);
    // Two opens of the damaged catalog have passed, and the marker must still name the earlier
    // backup.
    EXPECT_EQ(store_test::read_bytes(dir / "Backups" / backups::checked_marker_name), checked.filename().string());
    // "late" stays in the journal through a further open, because no checked backup holds it yet.
    EXPECT_EQ(replay_journal(dir / "edits.journal").records.size(), 1u);
    // Heavier damage than before, which forces the recovery that the spoilt key did not.
    store_test::zero_index_page(dir / "VANTReL.vrlcatalog");
    auto catalog = Catalog::open(dir.path()).value();
    ASSERT_TRUE(catalog.recovery);
    EXPECT_EQ(catalog.recovery->restored_from, std::optional<fs::path>(checked));
    // The four early records come from the checked backup, "late" from the journal that was kept.
    for (const auto* fp : {"a0", "a1", "a2", "a3", "late"}) EXPECT_TRUE(catalog.get(fp).value()) << fp;
}

namespace {

// The open run on a thread of its own: a FIFO that holds it fails the test instead of the run,
// and is then opened from this side so that the thread ends.
base::Result<Catalog> open_within(const fs::path& folder, const fs::path& fifo, std::chrono::seconds limit) {
    std::promise<base::Result<Catalog>> promise;
    auto result = promise.get_future();
    // The thread works on this function's locals by reference, so every way out has to pass the
    // join below.
    std::thread opener([&] { promise.set_value(Catalog::open(folder)); });
    const bool ended = result.wait_for(limit) == std::future_status::ready;
    if (!ended) {
        // Opening the write end releases an open that waits for a writer, and closing it gives the
        // reader an end of file. O_NONBLOCK keeps this side from hanging: without a reader the
        // call fails at once.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    opener.join();
    // Reported as held even if the open succeeded after being released, since it ran past the
    // limit.
    if (!ended) return base::fail("the open was held");
    return result.get();
}

}  // namespace

// Whatever no file sits among the backups under a backup's name (the newest one's, here) is
// passed over without being opened: the recovery restores the next backup and counts nothing
// as a damaged backup.
TEST(Recovery, WhatIsNoFileAmongTheBackupsIsPassedOver) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> kinds{
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to a FIFO",
         [](const fs::path& p) {
             // Two levels up from the link is the catalog folder, so the FIFO itself lies outside
             // Backups and is reached through the link alone.
             auto target = p.parent_path().parent_path() / "fifo";
             ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
             fs::create_symlink(target, p);
         }},
    };
    for (const auto& [what, make] : kinds) {
        SCOPED_TRACE(what);
        store_test::TempFolder dir;
        prepare(dir.path());
        const auto backup = newest_session(dir.path());
        const auto stranger = dir / "Backups" / "session-999999999999999.vrlcatalog";
        make(stranger);
        const auto listed = list_backups(dir.path());
        // Left out of the listing already, which keeps it from both the restore and the count of
        // unusable backups.
        EXPECT_EQ(std::count(listed.begin(), listed.end(), stranger), 0);
        store_test::write_bytes(dir / "VANTReL.vrlcatalog", random_bytes(8192, 4));

        auto catalog = open_within(dir.path(), stranger, std::chrono::seconds(20));
        ASSERT_TRUE(catalog) << catalog.error().full();
        ASSERT_TRUE(catalog->recovery);
        EXPECT_EQ(catalog->recovery->restored_from, backup);
        EXPECT_TRUE(catalog->recovery->unusable_backups.empty());
        EXPECT_TRUE(catalog->get("backed-up").value());
        EXPECT_TRUE(catalog->get("journalled").value());
        // Passed over and also left in place. symlink_status again judges a link by itself and not
        // by its target.
        EXPECT_TRUE(fs::symlink_status(stranger).type() != fs::file_type::not_found);
    }
}
