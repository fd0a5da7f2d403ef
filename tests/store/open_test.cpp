/*
 * Exercises the catalog on real folders: what opening creates, locks, replays and refuses, and how
 * backups are named, pruned, written, checked, restored and imported. Each test that touches the
 * disk works in its own TempFolder, prepares a state by closing a catalog and then editing its
 * database or journals from outside, and reads the result from the next open. Order matters
 * because an open catalog holds the folder's lock: the inner blocks and the assignments of an
 * error are there to close one before the next is opened. A save goes to the database and to a
 * journal, so many tests take one of the two away and expect the other to make up for it.
 */
#include "base/log.hpp"
#include "catalog_helpers.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/database.hpp"
#include "store/file_io.hpp"
#include "damage_helpers.hpp"
#include "history_helpers.hpp"
#include "store/time.hpp"
#include "temp_folder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;
using store_test::record;

namespace {

// Reduces the backups to bare file names, so tests can compare them without the folder. Sorting
// makes the result independent of the order in which list_backups returns them.
std::vector<std::string> backup_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& p : list_backups(folder)) names.push_back(p.filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Tells the kinds of backup apart by the start of the name. Callers include the dash, as in
// "daily-", so a longer word beginning the same way would not be counted.
std::size_t count_prefix(const std::vector<std::string>& names, std::string_view prefix) {
    return std::count_if(names.begin(), names.end(), [&](const auto& n) { return n.starts_with(prefix); });
}

}  // namespace

TEST(CatalogOpen, EmptyFolder) {
    store_test::TempFolder dir;
    // A subfolder the test doesn't create, so the open has to make the folder as well as its
    // contents.
    const auto folder = dir / "Catalog";
    auto catalog = Catalog::open(folder);
    ASSERT_TRUE(catalog) << catalog.error().full();
    for (const char* name : {"Backups", "VANTReL.lock", "VANTReL.vrlcatalog", "edits.journal"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(fs::file_size(folder / "edits.journal"), 0u);
    EXPECT_EQ(schema_version(catalog->connection), 1);
    const auto names = backup_names(folder);
    // The total is checked along with the three counts of one, so a backup of some other kind
    // would make the test fail too.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(count_prefix(names, "session-"), 1u);
    EXPECT_EQ(count_prefix(names, "daily-"), 1u);
    EXPECT_EQ(count_prefix(names, "weekly-"), 1u);
    EXPECT_FALSE(catalog->recovery);
    auto mode = catalog->connection.prepare("PRAGMA journal_mode").value();
    ASSERT_TRUE(mode.step().value());
    EXPECT_EQ(mode.text(0).value(), "wal");
}

TEST(CatalogOpen, LockKeepsASecondInstanceAway) {
    store_test::TempFolder dir;
    auto first = Catalog::open(dir.path());
    ASSERT_TRUE(first);
    // This second open comes from the same process. A record lock owned by the process would not
    // conflict with itself, so this case needs its own check beside the child process below.
    auto second = Catalog::open(dir.path());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().full(), "the catalog is in use by another VANTReL window");

    // Another process sees the same, and succeeds once the first has closed.
    auto try_in_child = [&]() {
        // The child reports through its exit code: 0 when it opened the catalog, 3 when it was
        // refused with the expected message, 4 for another error. It leaves by _exit, so it runs
        // neither the destructors of objects copied from the parent nor the test framework's exit
        // handlers.
        const pid_t pid = ::fork();
        if (pid == 0) {
            auto c = Catalog::open(dir.path());
            if (c) _exit(0);
            _exit(c.error().message() == "the catalog is in use by another VANTReL window" ? 3 : 4);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code; -1 matches neither expected value, so a
        // crash fails the test.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(try_in_child(), 3);
    // Assigning an error destroys the Catalog held in first, which closes it and gives up the
    // lock. Without this the next child would get 3 again.
    first = base::fail("closed");
    EXPECT_EQ(try_in_child(), 0);
    // The child that succeeded ended without running its Catalog's destructor. This open shows
    // that the end of the process is enough to free the lock.
    EXPECT_TRUE(Catalog::open(dir.path()));
}

TEST(CatalogOpen, SchemaVersions) {
    store_test::TempFolder dir;
    {
        // The block closes the catalog before run_sql changes the file underneath it, and the
        // record put here is what later shows that no rows were lost.
        auto catalog = Catalog::open(dir.path()).value();
        ASSERT_TRUE(catalog.put(record("kept", 1)));
    }
    // A missing version row gets the creation batch again; rows stay.
    store_test::run_sql(dir / "VANTReL.vrlcatalog", "DELETE FROM meta;");
    {
        auto catalog = Catalog::open(dir.path()).value();
        EXPECT_EQ(schema_version(catalog.connection), 1);
        EXPECT_TRUE(catalog.get("kept").value());
    }
    // A newer version is refused and never taken for damage.
    store_test::run_sql(dir / "VANTReL.vrlcatalog", "UPDATE meta SET value = '2' WHERE key = 'schema';");
    // The stored version is now 2, one above the 1 that a fresh catalog gets.
    auto newer = Catalog::open(dir.path());
    ASSERT_FALSE(newer);
    EXPECT_EQ(newer.error().full(), fmt::format("couldn't open the catalog {}: the catalog was made by a newer version "
                                                "of VANTReL",
                                                (dir / "VANTReL.vrlcatalog").string()));
    // Looks through the whole folder, as a catalog handled as damaged would show by a file under
    // this prefix.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("VANTReL.damaged")) << entry.path();
}

TEST(CatalogOpen, ReplaysTheJournal) {
    store_test::TempFolder dir;
    {
        auto catalog = Catalog::open(dir.path()).value();
        // The row in the database has time 5 and v 2, while the journal below holds the same key
        // with time 3 and v 1. The replay must keep the newer row, whichever of the two it reads
        // last.
        ASSERT_TRUE(catalog.put(record("old", 5, "{\"v\":2}")));
    }
    std::string journal;
    for (const auto& r : {record("a", 1), record("b", 2), record("old", 3, "{\"v\":1}"), record("c", 3)})
        journal += journal_line(r);
    // Ends in a newline, so it is a complete line that fails its check and not just an unfinished
    // tail.
    journal += "0badc0de {\"torn\n";
    store_test::write_bytes(dir / "edits.journal", journal);
    // Has to exist before the open, since the message is logged while the journal is replayed.
    base::log::Capture capture;
    auto catalog = Catalog::open(dir.path()).value();
    // Four good lines are in the journal, but "old" loses to the newer row, so a, b and c are the
    // 3 added. With "old" itself that makes the 4 records counted at the end.
    EXPECT_EQ(catalog.journal_records_added, 3u);
    EXPECT_EQ(catalog.damaged_lines_skipped, 1u);
    EXPECT_TRUE(capture.contains("vantrel_store::catalog",
                                 "Edit journal: 3 records added to the catalog, 1 damaged lines skipped"));
    EXPECT_EQ(fs::file_size(dir / "edits.journal"), 0u);
    EXPECT_EQ(catalog.get("old").value()->edit, "{\"v\":2}");
    EXPECT_EQ(catalog.all_records().value().size(), 4u);
}

// A backup that can't be made never costs the session its catalog: it opens for writing, says
// why there is no backup, and keeps the journal until one is made.
TEST(CatalogOpen, FailedSessionBackupKeepsTheJournalAndTheCatalogWritable) {
    store_test::TempFolder dir;
    { ASSERT_TRUE(Catalog::open(dir.path()).value().put(record("a", 1))); }
    // Written while the catalog is closed, so this record is in the journal alone when the next
    // open begins.
    store_test::write_bytes(dir / "edits.journal", journal_line(record("j", 7)));
    {
        // The fault lasts for this block. The backup meets it when its file is to be renamed into
        // place, and the problem reported below names the session file.
        file_io::FaultInjection faults({{file_io::Op::rename, 1, ENOSPC}});
        auto opened = Catalog::open(dir.path());
        ASSERT_TRUE(opened) << opened.error().full();
        EXPECT_FALSE(opened->read_only);
        ASSERT_TRUE(opened->backup_problem);
        EXPECT_TRUE(opened->backup_problem->starts_with("couldn't write ")) << *opened->backup_problem;
        EXPECT_NE(opened->backup_problem->find("session-"), std::string::npos);
        // A backup problem must not turn the catalog read-only: a save still goes through and adds
        // its line to the journal that was kept.
        EXPECT_TRUE(opened->put(record("b", 8)).value());
    }
    // Two records: "j", which was replayed but not dropped because no backup was made, and "b",
    // appended by the save above.
    EXPECT_EQ(replay_journal(dir / "edits.journal").records.size(), 2u);
    // The fault is gone, so this open makes its backup and may then empty the journal. Both
    // records must be in the database by that time.
    auto catalog = Catalog::open(dir.path()).value();
    EXPECT_FALSE(catalog.backup_problem);
    EXPECT_TRUE(catalog.get("j").value());
    EXPECT_TRUE(catalog.get("b").value());
    EXPECT_EQ(fs::file_size(dir / "edits.journal"), 0u);
}

// The index is filled with the x values 1 and 3, then its stored definition is switched to y,
// whose values are 2 and 4. The catalog's own tables stay intact, so the open can succeed while
// the backup is held back.
TEST(CatalogOpen, FailedIntegrityCheckKeepsTheJournal) {
    store_test::TempFolder dir;
    { ASSERT_TRUE(Catalog::open(dir.path()).value().put(record("a", 1))); }
    // An index whose entries no longer match its table: the quick check passes, the full one fails.
    store_test::run_sql(dir / "VANTReL.vrlcatalog",
                        "CREATE TABLE extra (x, y); CREATE INDEX extra_x ON extra (x);"
                        "INSERT INTO extra VALUES (1, 2), (3, 4);"
                        "PRAGMA writable_schema = ON;"
                        "UPDATE sqlite_schema SET sql = 'CREATE INDEX extra_x ON extra (y)' WHERE name = 'extra_x';");
    // Removes the backups made by the first open, so the count of daily backups at the end speaks
    // for the second open alone.
    for (const auto& p : list_backups(dir.path())) fs::remove(p);
    store_test::write_bytes(dir / "edits.journal", journal_line(record("j", 7)));
    base::log::Capture capture;
    auto catalog = Catalog::open(dir.path());
    ASSERT_TRUE(catalog) << catalog.error().full();
    EXPECT_TRUE(capture.contains("vantrel_store::catalog::backups", "No backup "));
    // The record stays in the journal although the open succeeded: emptying it depends on a good
    // backup, not on the replay.
    EXPECT_EQ(replay_journal(dir / "edits.journal").records.size(), 1u);
    EXPECT_EQ(count_prefix(backup_names(dir.path()), "daily-"), 0u);
}

TEST(CatalogOpen, ForeignLockErrorsAreNotAnotherWindow) {
    store_test::TempFolder dir;
    // A lock file that is a folder cannot be opened for writing: that error is told as it is.
    fs::create_directories(dir / "VANTReL.lock");
    // Opening a folder for writing fails with EISDIR, which is 21 on Linux. Reporting it as a
    // catalog in use would send the user looking for a window that doesn't exist.
    auto failed = Catalog::open(dir.path());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().full(), "couldn't create the catalog's lock file: Is a directory (os error 21)");
}

TEST(Backups, DatesFollowUtc) {
    struct Case {
        std::int64_t ms;
        const char* date;
        const char* monday;
    };
    // Milliseconds in a day: 24 * 60 * 60 * 1000.
    constexpr std::int64_t day = 86'400'000;
    // Time 0 was a Thursday, so its Monday lies three days back, before the epoch. For -1 the
    // division into days must round down, as rounding toward zero would give 1970-01-01. A Monday
    // is its own Monday, while a Sunday closes the week begun six days earlier. The last row is a
    // leap day in a century year.
    const Case cases[] = {
        {0, "1970-01-01", "1969-12-29"},
        {-1, "1969-12-31", "1969-12-29"},
        {day * 4, "1970-01-05", "1970-01-05"},
        {1772841600000 + day - 1, "2026-03-07", "2026-03-02"},  // Saturday, last millisecond
        {1772841600000 + day, "2026-03-08", "2026-03-02"},      // Sunday
        {1772841600000 + 2 * day, "2026-03-09", "2026-03-09"},  // Monday
        {951782400000, "2000-02-29", "2000-02-28"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(backups::utc_date(c.ms), c.date) << c.ms;
        EXPECT_EQ(backups::utc_monday(c.ms), c.monday) << c.ms;
    }
    // The number is padded with zeros to 15 digits, so session names sort by number as plain text:
    // 42 comes before 100. The before-restore name below carries its number without padding.
    EXPECT_EQ(backups::session_name(42), "session-000000000000042.vrlcatalog");
    EXPECT_EQ(backups::daily_name(0), "daily-1970-01-01.vrlcatalog");
    EXPECT_EQ(backups::weekly_name(0), "weekly-1969-12-29.vrlcatalog");
    EXPECT_EQ(backups::before_restore_name(42), "before-restore-42.vrlcatalog");
    // The current date can't be fixed in a test, so only the length is checked: ten characters, as
    // in 1970-01-01.
    EXPECT_EQ(date_stamp().size(), 10u);
}

TEST(Backups, RollingKindsAndPruning) {
    store_test::TempFolder dir;
    auto catalog = Catalog::open(dir.path()).value();
    // The open made backups of its own. They are removed so that the counts below come from the
    // times passed in and not from the clock.
    for (const auto& p : list_backups(dir.path())) fs::remove(p);
    // Two files that pruning must leave alone: one that is no backup at all, and one of a kind
    // that isn't rolled.
    store_test::write_bytes(dir / "Backups" / "notes.txt", "keep");
    store_test::write_bytes(dir / "Backups" / "before-restore-1.vrlcatalog", "keep");
    constexpr std::int64_t day = 86'400'000;
    // Midnight of that Saturday plus 23 hours plus 30 minutes, chosen so that one hour more
    // crosses into the next day.
    const std::int64_t start = 1772841600000 + 23 * 3'600'000 + 1'800'000;  // 2026-03-07 23:30 UTC
    // 23:30 and 00:30 the next day: two daily backups, one weekly (Saturday and Sunday share a week).
    ASSERT_TRUE(backups::take_open_time_backups(catalog, start).value().known_good);
    // One hour later is Sunday 00:30: a new date, so a second daily file, but still the week of
    // Monday 2026-03-02, so the weekly count stays at 1.
    ASSERT_TRUE(backups::take_open_time_backups(catalog, start + 3'600'000).value().known_good);
    auto names = backup_names(dir.path());
    EXPECT_EQ(count_prefix(names, "daily-"), 2u);
    EXPECT_EQ(count_prefix(names, "weekly-"), 1u);
    EXPECT_TRUE(fs::exists(dir / "Backups" / "weekly-2026-03-02.vrlcatalog"));
    // Many more days: 5 sessions, 7 daily, 4 weekly stay, the newest of each.
    for (int i = 1; i <= 40; ++i) ASSERT_TRUE(backups::take_open_time_backups(catalog, start + i * day));
    // The last run falls on Thursday 2026-04-16. Keeping the newest leaves the daily files of
    // April 10 to 16 and the weekly files of March 23, March 30, April 6 and April 13.
    names = backup_names(dir.path());
    EXPECT_EQ(count_prefix(names, "session-"), 5u);
    EXPECT_EQ(count_prefix(names, "daily-"), 7u);
    EXPECT_EQ(count_prefix(names, "weekly-"), 4u);
    // A count alone would also be right if pruning dropped the newest file and kept an old one, so
    // the last day's file is looked for by name.
    EXPECT_TRUE(fs::exists(dir / "Backups" / backups::daily_name(start + 40 * day)));
    EXPECT_TRUE(fs::exists(dir / "Backups" / "notes.txt"));
    EXPECT_TRUE(fs::exists(dir / "Backups" / "before-restore-1.vrlcatalog"));
}

TEST(Backups, SixOpensKeepFiveSessions) {
    store_test::TempFolder dir;
    for (int i = 0; i < 6; ++i) {
        // The catalog is a temporary that closes by the end of this statement, so the lock is free
        // for the next round.
        ASSERT_TRUE(Catalog::open(dir.path()));
        // Puts the opens at different milliseconds; two in the same one could end up with the same
        // session name and make the count too low.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(count_prefix(backup_names(dir.path()), "session-"), 5u);
}

TEST(Backups, WriteBackupDestinations) {
    store_test::TempFolder dir;
    const auto folder = dir / "Catalog";
    auto catalog = Catalog::open(folder).value();
    ASSERT_TRUE(catalog.put(record("a", 1)));
    const auto copy = dir / "copy.vrlcatalog";
    // The destination already exists with other contents, so the backup has to replace it, which
    // check_backup then confirms.
    store_test::write_bytes(copy, "old contents");
    ASSERT_TRUE(backups::write_backup(catalog, copy));
    EXPECT_TRUE(backups::check_backup(copy));
    // The dot name beside the destination must be gone after a success, or each backup would leave
    // a stray file in the user's folder.
    EXPECT_FALSE(fs::exists(dir / ".copy.vrlcatalog.tmp"));

    // A missing parent folder is an error and isn't created.
    auto missing = backups::write_backup(catalog, dir / "missing" / "x.vrlcatalog");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), fmt::format("couldn't write {}", (dir / "missing" / "x.vrlcatalog").string()));
    // A bare file name has no parent path, so it is refused with a message of its own.
    EXPECT_EQ(backups::write_backup(catalog, "x.vrlcatalog").error().message(), "no folder to back up to");
    // The live catalog's own folder is refused, however it is spelled.
    for (const auto& target : {folder / "VANTReL.vrlcatalog", folder / "Backups" / ".." / "edits.journal"}) {
        // The second target reaches the catalog's folder through "Backups/..", so comparing the
        // parent paths as text would not catch it. Writing there would replace the live database
        // or its journal.
        auto refused = backups::write_backup(catalog, target);
        ASSERT_FALSE(refused) << target;
    }
    // After the refusals the record is still readable and the database file isn't empty, so the
    // refused targets were not touched first.
    EXPECT_TRUE(catalog.get("a").value());
    EXPECT_GT(fs::file_size(folder / "VANTReL.vrlcatalog"), 0u);
}

TEST(Backups, CheckBackup) {
    store_test::TempFolder dir;
    auto catalog = Catalog::open(dir / "Catalog").value();
    const auto good = dir / "good.vrlcatalog";
    ASSERT_TRUE(backups::write_backup(catalog, good));
    const auto newer = dir / "newer.vrlcatalog";
    // Starts from a backup that passes and changes just the version, so the version is the one
    // thing the check can object to.
    fs::copy_file(good, newer);
    store_test::run_sql(newer, "UPDATE meta SET value = '2' WHERE key = 'schema';");
    const auto foreign = dir / "foreign.vrlcatalog";
    // A valid SQLite file made by the statement itself, with none of the catalog's tables: it
    // opens, and fails at the first table looked for.
    store_test::run_sql(foreign, "CREATE TABLE other (x);");
    const auto junk = dir / "junk.vrlcatalog";
    // Long enough to be read as a database file, but it doesn't start with SQLite's header.
    store_test::write_bytes(junk, std::string(8192, 'j'));
    struct Case {
        fs::path path;
        std::string full_error;  // empty: passes
    };
    const Case cases[] = {
        {good, ""},
        {newer, "the backup was made by a newer version of VANTReL"},
        {foreign, "not a VANTReL catalog: no such table: photos"},
        {junk, fmt::format("{} is damaged: file is not a database", junk.string())},
        {dir / "none.vrlcatalog",
         fmt::format("couldn't open {}: unable to open database file", (dir / "none.vrlcatalog").string())},
    };
    for (const auto& c : cases) {
        // A pass is turned into an empty text, so one comparison covers both outcomes. The last
        // case also shows that checking a path with no file reports an error and doesn't create an
        // empty database there.
        auto r = backups::check_backup(c.path);
        EXPECT_EQ(r ? std::string() : r.error().full(), c.full_error) << c.path;
    }
}

TEST(Backups, RestoreReplacesTheCatalog) {
    store_test::TempFolder dir;
    // An optional because restore takes the slot itself: it has to close the catalog before
    // replacing its file and then put the reopened one back.
    std::optional<Catalog> slot = Catalog::open(dir / "Catalog").value();
    ASSERT_TRUE(slot->put(record("in-backup", 1)));
    const auto backup = dir / "saved.vrlcatalog";
    ASSERT_TRUE(backups::write_backup(*slot, backup));
    // Saved after the backup was written, so this record must vanish from the restored catalog and
    // still be found in the copy made beforehand.
    ASSERT_TRUE(slot->put(record("after-backup", 2)));

    ASSERT_TRUE(backups::restore(slot, backup));
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->get("in-backup").value());
    EXPECT_FALSE(slot->get("after-backup").value());
    // The journal held the line of "after-backup". Left there, it would be replayed at the next
    // open and bring back an edit the restore had undone.
    EXPECT_EQ(fs::file_size(dir / "Catalog" / "edits.journal"), 0u);
    // The catalog as it was is kept in a before-restore copy.
    const auto names = backup_names(dir / "Catalog");
    ASSERT_EQ(count_prefix(names, "before-restore-"), 1u);
    for (const auto& p : list_backups(dir / "Catalog")) {
        if (!p.filename().string().starts_with("before-restore-")) continue;
        // The copy is read by importing it into a separate, empty catalog, so a record found there
        // can have come from nowhere else.
        std::optional<Catalog> check = Catalog::open(dir / "Other").value();
        check->import_from(p).value();
        EXPECT_TRUE(check->get("after-backup").value());
    }
}

TEST(Backups, RefusedRestoreKeepsTheCatalogOpen) {
    store_test::TempFolder dir;
    std::optional<Catalog> slot = Catalog::open(dir / "Catalog").value();
    ASSERT_TRUE(slot->put(record("a", 1)));
    const auto newer = dir / "newer.vrlcatalog";
    ASSERT_TRUE(backups::write_backup(*slot, newer));
    // Changed in the backup alone; the live catalog keeps its version and stays usable.
    store_test::run_sql(newer, "UPDATE meta SET value = '3' WHERE key = 'schema';");

    auto refused = backups::restore(slot, newer);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().full(), "the backup was made by a newer version of VANTReL");
    // The refusal must come before the catalog is closed: the slot is still filled and takes a
    // save, and no before-restore copy was made for a restore that didn't happen.
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->put(record("b", 2)).value());
    EXPECT_EQ(count_prefix(backup_names(dir / "Catalog"), "before-restore-"), 0u);
}

TEST(Backups, RestoreStopsBeforeAnythingStaleSurvives) {
    store_test::TempFolder dir;
    const auto folder = dir / "Catalog";
    std::optional<Catalog> slot = Catalog::open(folder).value();
    ASSERT_TRUE(slot->put(record("old", 1)));
    const auto backup = dir / "saved.vrlcatalog";
    ASSERT_TRUE(backups::write_backup(*slot, backup));

    // A log that can't be removed (planted once the catalog is closed): the restore fails and
    // the old database stays in place.
    static fs::path plant;
    plant = folder / "VANTReL.vrlcatalog-wal" / "blocker";
    // Acts at the point named "restore-copied", when the live catalog no longer uses its log. It
    // puts a folder with something inside at the log's path, which can't be removed as a file or
    // as an empty folder.
    file_io::set_crash_handler([](std::string_view point) {
        if (point == "restore-copied") fs::create_directories(plant);
    });
    auto blocked = backups::restore(slot, backup);
    // Taken out before the assertions, since a failed ASSERT returns from the test at once and
    // would leave the handler set for the tests that follow.
    file_io::set_crash_handler(nullptr);
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().message().starts_with("couldn't remove ")) << blocked.error().full();
    // Clears the planted folder, which would stand in the way of the log SQLite needs when the
    // catalog is opened again.
    fs::remove_all(folder / "VANTReL.vrlcatalog-wal");

    // A journal that can't be emptied: the restore fails before the copy takes the database's place.
    slot = Catalog::open(folder).value();
    ASSERT_TRUE(slot->put(record("newer", 5)));
    {
        // Emptying the journal fails with EIO, which is error 5. Had the copy already taken the
        // database's place, "newer" would be missing from the file.
        file_io::FaultInjection faults({{file_io::Op::truncate, 1, EIO}});
        auto failed = backups::restore(slot, backup);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().full(), "couldn't reset the edit journal: Input/output error (os error 5)");
    }
    slot = Catalog::open(folder).value();
    // Reopening from disk shows that the record outlived the failed restore, which a look at the
    // old slot could not prove.
    EXPECT_TRUE(slot->get("newer").value());
}

TEST(Backups, Import) {
    store_test::TempFolder dir;
    auto other = Catalog::open(dir / "Other").value();
    // The four keys cover the cases of a merge: equal times, an older row, a newer row, and a key
    // the receiving catalog doesn't have.
    ASSERT_TRUE(other.put(record("same-time", 5, "{\"other\":1}")));
    ASSERT_TRUE(other.put(record("older", 1)));
    ASSERT_TRUE(other.put(record("newer", 9)));
    ASSERT_TRUE(other.put(record("new", 3)));
    const auto file = dir / "other.vrlcatalog";
    ASSERT_TRUE(backups::write_backup(other, file));

    auto catalog = Catalog::open(dir / "Catalog").value();
    ASSERT_TRUE(catalog.put(record("same-time", 5, "{\"mine\":1}")));
    ASSERT_TRUE(catalog.put(record("older", 2)));
    ASSERT_TRUE(catalog.put(record("newer", 4)));
    // Two rows change: "newer" with 9 against 4, and "new", which was absent. "older" loses with 1
    // against 2, and equal times keep the receiving catalog's own row.
    EXPECT_EQ(catalog.import_from(file).value().changed, 2u);
    EXPECT_EQ(catalog.get("same-time").value()->edit, "{\"mine\":1}");
    EXPECT_EQ(catalog.get("older").value()->updated_at, 2);
    EXPECT_EQ(catalog.get("newer").value()->updated_at, 9);
    // A second import finds equal times for the rows it took before, so repeating it changes
    // nothing.
    EXPECT_EQ(catalog.import_from(file).value().changed, 0u);

    const auto junk = dir / "junk.vrlcatalog";
    store_test::write_bytes(junk, std::string(4096, 'j'));
    auto damaged = catalog.import_from(junk);
    ASSERT_FALSE(damaged);
    // Compares message(), which leaves out the cause; full() would add SQLite's own text after it.
    EXPECT_EQ(damaged.error().message(), fmt::format("{} is damaged", junk.string()));
}

// Rows of another catalog pass the checks a photo's own load makes, or are refused one by one.
TEST(Backups, ImportRefusesRowsANormalLoadWouldNot) {
    store_test::TempFolder dir;
    auto other = Catalog::open(dir / "Other").value();
    // The good row's rating is a number, while the unreadable one below has an array in its place:
    // valid JSON, but not a valid edit. The fourth argument is the file name, and "climbs" gives a
    // path where a plain name is required.
    ASSERT_TRUE(other.put(record("good", 3, "{\"rating\": 2}", "good.jpg")));
    ASSERT_TRUE(other.put(record("climbs", 3, "{}", "../../x.jpg")));
    ASSERT_TRUE(other.put(record("unreadable", 3, "{\"rating\": []}", "bad.jpg")));
    const auto file = dir / "other.vrlcatalog";
    ASSERT_TRUE(backups::write_backup(other, file));

    auto catalog = Catalog::open(dir / "Catalog").value();
    auto outcome = catalog.import_from(file);
    ASSERT_TRUE(outcome) << outcome.error().full();
    // Refusing two rows doesn't undo the import: the good one is still taken in and counted.
    EXPECT_EQ(outcome->changed, 1u);
    ASSERT_EQ(outcome->refused.size(), 2u);
    // The order of refusals isn't promised, so they are sorted by name. A dot sorts before a
    // letter, which puts "../../x.jpg" first.
    std::ranges::sort(outcome->refused, {}, &ImportOutcome::Refused::file_name);
    EXPECT_EQ(outcome->refused[0], (ImportOutcome::Refused{"../../x.jpg", "not a file name"}));
    EXPECT_EQ(outcome->refused[1].file_name, "bad.jpg");
    EXPECT_TRUE(outcome->refused[1].reason.starts_with("the edit is unreadable: ")) << outcome->refused[1].reason;
    EXPECT_TRUE(catalog.get("good").value());
    EXPECT_FALSE(catalog.get("climbs").value());
    EXPECT_FALSE(catalog.get("unreadable").value());
}

TEST(Backups, OutsideFilesAreReadDefensively) {
    store_test::TempFolder dir;
    // A "catalog" whose photos table is a view calling a function with side effects.
    const auto hostile = dir / "hostile.vrlcatalog";
    // The view offers the columns that the import expects of photos, so its names alone give no
    // reason to refuse it. The function call sits behind fingerprint and would be reached by
    // reading that column.
    store_test::run_sql(hostile,
                        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                        "CREATE VIEW photos AS SELECT load_extension('/nonexistent/evil') AS fingerprint, "
                        "'n' AS file_name, 'p' AS path, 1 AS updated_at, '{}' AS edit;");
    auto catalog = Catalog::open(dir / "Catalog").value();
    auto imported = catalog.import_from(hostile);
    ASSERT_FALSE(imported);
    // The text is SQLite's own: it rejects the use of this function inside a view before running
    // it.
    EXPECT_EQ(imported.error().full(), "unsafe use of load_extension()");
    EXPECT_EQ(catalog.count_photos().photo_count, 0u);
}


// Edits that lived only in the log and the journal are gone with both: that can't be repaired,
// but it is said; a catalog closed or merged at quit loses nothing with them and says nothing.
TEST(CatalogOpen, LostLogAndJournalAreSaid) {
    store_test::TempFolder dir;
    const auto folder = dir / "Catalog";
    const auto wal = folder / "VANTReL.vrlcatalog-wal";
    // The session ends without a proper close, so its edit has not been merged into the database
    // file and exists just in the log and the journal.
    store_test::killed_session(folder, [](Catalog& c) { ASSERT_TRUE(c.put(record("a", 1))); });
    fs::remove(wal);
    fs::remove(folder / "edits.journal");
    {
        auto catalog = Catalog::open(folder).value();
        // Removing both files took the edit with them. The open still succeeds and reports the
        // loss in lost_session.
        ASSERT_TRUE(catalog.lost_session);
        EXPECT_TRUE(catalog.lost_session->starts_with("The catalog's write-ahead log and its edit journal were both "
                                                      "missing"));
    }
    // Closed: the file holds everything, and its log is gone by design.
    fs::remove(folder / "edits.journal");
    // The catalog closed at the end of the block above, so the missing journal held nothing that
    // the database lacks and a warning would be a false alarm.
    EXPECT_FALSE(Catalog::open(folder).value().lost_session);
    // Killed, but only one of the two lost: the other brings the edits back.
    store_test::killed_session(folder, [](Catalog& c) { ASSERT_TRUE(c.put(record("b", 2))); });
    // This time the journal stays, and its replay is what brings "b" back below.
    fs::remove(wal);
    auto catalog = Catalog::open(folder).value();
    EXPECT_FALSE(catalog.lost_session);
    EXPECT_TRUE(catalog.get("b").value());
}

// The steps of edits saved in a session whose log was lost come back from the journal's edits.
TEST(CatalogOpen, HistoriesLoseNoStepWithTheLog) {
    store_test::TempFolder dir;
    const auto folder = dir / "Catalog";
    // Begins with three steps, at indexes 0 to 2; the killed session adds two more.
    vantrel_core::edit::EditHistory history = store_test::counted_history(3);
    const auto edit_of = [](float exposure) {
        vantrel_core::edit::Edit e;
        e.develop.exposure = exposure;
        return e;
    };
    {
        auto catalog = Catalog::open(folder).value();
        ASSERT_TRUE(catalog.put(record("p", 10, edit_of(2).to_compact_json())));
        ASSERT_TRUE(catalog.save_history("p", StoredHistory{history.to_json()}));
    }
    store_test::killed_session(folder, [&](Catalog& c) {
        for (int i = 3; i <= 4; ++i) {
            // Adding i keeps the times rising even when both rounds run within one millisecond, so
            // the edit with exposure 4 is the newer one.
            ASSERT_TRUE(c.put(record("p", now_ms() + i, edit_of(static_cast<float>(i)).to_compact_json())));
            history.push(vantrel_core::edit::Step{now_ms(), "Exposure", edit_of(static_cast<float>(i)), std::nullopt});
            ASSERT_TRUE(c.save_history("p", StoredHistory{history.to_json()}));
        }
    });
    // Takes away what the killed session had written to the database; the journals beside it are
    // left in place.
    fs::remove(folder / "VANTReL.vrlcatalog-wal");
    auto catalog = Catalog::open(folder).value();
    const auto stored = catalog.load_history("p").value();
    ASSERT_TRUE(stored);
    const auto rebuilt = vantrel_core::edit::EditHistory::from_json(stored->json).value();
    // The three steps saved before the clean close plus the two from the killed session, with the
    // last one, index 4, as the current step.
    ASSERT_EQ(rebuilt.steps().size(), 5u);
    EXPECT_EQ(rebuilt.current(), 4u);
    EXPECT_EQ(rebuilt.steps()[3].edit.develop.exposure, 3.0f);
    EXPECT_EQ(rebuilt.steps()[4].edit.develop.exposure, 4.0f);
    // Checks just the beginning of the label, leaving room for whatever follows the name in a
    // rebuilt step.
    EXPECT_TRUE(rebuilt.steps()[4].label.starts_with("Exposure")) << rebuilt.steps()[4].label;
}

// Histories the database refuses to take from their journal at an open stay in the journal for
// the next open, which takes them in.
TEST(CatalogOpen, HistoriesNotTakenFromTheirJournalKeepIt) {
    store_test::TempFolder dir;
    {
        auto catalog = Catalog::open(dir.path()).value();
        ASSERT_TRUE(catalog.put(record("p", 10)));
        ASSERT_TRUE(catalog.save_history("p", store_test::stored_history(2)));
    }
    const auto journal = dir / std::string(history_journal_name);
    // Makes sure the history is still in its journal after a clean close; otherwise the rest of
    // the test would prove nothing.
    ASSERT_EQ(replay_history_journal(journal).histories.size(), 1u);
    // The database lost its history (its log gone) and refuses one now.
    store_test::run_sql(dir / "VANTReL.vrlcatalog",
                        "DELETE FROM history;"
                        "CREATE TRIGGER refuse BEFORE INSERT ON history BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    {
        // The trigger makes each insert into history fail, yet that must not fail the open: photos
        // stay reachable and just the history is absent.
        auto catalog = Catalog::open(dir.path());
        ASSERT_TRUE(catalog) << catalog.error().full();
        EXPECT_FALSE(catalog->load_history("p").value());
    }
    // Dropping the entry after a failed insert would have lost the history for good, as the table
    // was emptied above.
    EXPECT_EQ(replay_history_journal(journal).histories.size(), 1u);
    store_test::run_sql(dir / "VANTReL.vrlcatalog", "DROP TRIGGER refuse;");
    auto catalog = Catalog::open(dir.path()).value();
    EXPECT_TRUE(catalog.load_history("p").value());
}

// A journal that is there and can't be read is refused unread and left as it is: the catalog,
// which the journal may hold edits for, isn't opened for writing (the open says why), and the
// catalog read without it shows what its file holds.
TEST(CatalogOpen, AJournalThatCantBeReadIsLeftAsItIs) {
    // Each entry puts something at the journal's path that a plain read would handle badly: a FIFO
    // waits for a writer, /dev/zero has no end, a folder has no bytes to read. The oversized file
    // begins with a good line, so its size is the reason for the refusal.
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> kinds{
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"larger than a journal of ours",
         [](const fs::path& p) {
             store_test::write_bytes(p, journal_line(record("x", 9)));
             fs::resize_file(p, max_journal_bytes + 1);
         }},
    };
    for (const auto* name : {"edits.journal", "history.journal"}) {
        for (const auto& [what, make] : kinds) {
            store_test::TempFolder dir;
            { ASSERT_TRUE(Catalog::open(dir.path()).value().put(record("saved", 1))); }
            const auto journal = dir / name;
            // The first open left a real journal here, and a FIFO, link or folder can't be created
            // over an existing file.
            fs::remove(journal);
            make(journal);
            // Looks at the entry itself. Following the link would report the device behind it, and
            // a link replaced by something else could go unnoticed.
            const auto type = fs::symlink_status(journal).type();
            auto opened = Catalog::open(dir.path());
            ASSERT_FALSE(opened) << name << ", " << what;
            EXPECT_TRUE(opened.error().full().starts_with(
                fmt::format("couldn't read the {} {}: ", name == std::string("edits.journal") ? "edit journal"
                                                                                              : "history journal",
                            journal.string())))
                << opened.error().full();
            EXPECT_EQ(fs::symlink_status(journal).type(), type) << name << ", " << what;
            // A size is meaningful for the regular file alone; unchanged, it shows that the
            // refused journal was neither emptied nor cut.
            if (type == fs::file_type::regular) {
                EXPECT_EQ(fs::file_size(journal), max_journal_bytes + 1);
            }
            // Reading without the journal must still work, so the user can see the saved photos
            // while the journal waits to be dealt with.
            auto read = Catalog::open_read_only(dir.path());
            ASSERT_TRUE(read) << name << ", " << what << ": " << read.error().full();
            EXPECT_TRUE(read->get("saved").value()) << name << ", " << what;
        }
    }
}

// Lines are read within a cap: one over it is damaged and skipped without being held, the lines
// around it replayed; a journal read that way is emptied like any other.
TEST(CatalogOpen, AJournalLineOverTheCapIsDamagedAndTheRestReplayed) {
    store_test::TempFolder dir;
    { ASSERT_TRUE(Catalog::open(dir.path()).value().put(record("saved", 1))); }
    const auto journal = dir / "edits.journal";
    store_test::write_bytes(journal, journal_line(record("before", 2)));
    // Growing a file fills it with zero bytes, and as they hold no newline they form one line, one
    // byte over the cap.
    fs::resize_file(journal, fs::file_size(journal) + max_journal_line_bytes + 1);  // a line of zeros
    {
        std::ofstream out(journal, std::ios::binary | std::ios::app);
        // The newline ends the oversized line, so the record after it starts a line of its own and
        // can be replayed.
        out << "\n" << journal_line(record("after", 3));
    }
    auto catalog = Catalog::open(dir.path());
    ASSERT_TRUE(catalog) << catalog.error().full();
    EXPECT_EQ(catalog->journal_records_added, 2u);
    EXPECT_EQ(catalog->damaged_lines_skipped, 1u);
    EXPECT_TRUE(catalog->get("before").value());
    EXPECT_TRUE(catalog->get("after").value());
    EXPECT_EQ(fs::file_size(journal), 0u);
    // The journal that held it is kept under another name, whole, and a new one takes the saves.
    const auto aside = dir / "edits.journal.damaged";
    ASSERT_EQ(catalog->journals_kept_aside.size(), 1u);
    EXPECT_EQ(catalog->journals_kept_aside[0].what, "edit journal");
    EXPECT_EQ(catalog->journals_kept_aside[0].kept, aside);
    // Counts the lines over the cap. A line of normal length that fails its checksum is counted in
    // damaged instead, as the next test shows.
    EXPECT_EQ(catalog->journals_kept_aside[0].lines, 1u);
    EXPECT_TRUE(catalog->journals_kept_aside[0].moved);
    ASSERT_TRUE(fs::is_regular_file(aside));
    const auto aside_size = fs::file_size(aside);
    EXPECT_GT(aside_size, max_journal_line_bytes);
    ASSERT_TRUE(catalog->put(record("later", 4)));
    // The new save goes to the fresh journal, and the unchanged size of the one kept aside shows
    // that nothing is appended there.
    EXPECT_GT(fs::file_size(journal), 0u);
    EXPECT_EQ(fs::file_size(aside), aside_size);
    // Closes the catalog first. Assigning the new open directly would run it while the old one
    // still held the lock.
    catalog = std::unexpected(base::Error("closed"));
    catalog = Catalog::open(dir.path());
    ASSERT_TRUE(catalog) << catalog.error().full();
    EXPECT_TRUE(catalog->get("later").value());
    EXPECT_TRUE(catalog->journals_kept_aside.empty());
}

// A damaged line, wherever it is, costs only its own record: the others are taken in, and the
// journal is kept whole under a free name, with the photo the line was about where it still reads.
TEST(CatalogOpen, AJournalWithADamagedLineIsKeptAsideAndTheRestTakenIn) {
    // First, middle and last line in turn, so that neither the start nor the end of the journal
    // gets special treatment.
    for (const std::size_t damaged_at : {0u, 1u, 2u}) {
        SCOPED_TRACE(damaged_at);
        store_test::TempFolder dir;
        { ASSERT_TRUE(Catalog::open(dir.path()).value().put(record("saved", 1))); }
        // An earlier journal kept aside keeps its name.
        store_test::write_bytes(dir / "edits.journal.damaged", "an earlier one");
        const std::string names[] = {"p0.jpg", "p1.jpg", "p2.jpg"};
        std::string text;
        for (std::size_t i = 0; i < 3; ++i) {
            // In the edit's text the digit comes 8 characters after the r of rating: six letters,
            // a quote and a colon stand before it.
            auto line = journal_line(record("k" + std::to_string(i), 10, "{\"rating\":5}", names[i]));
            // One byte of the edit changed: the checksum no longer matches.
            if (i == damaged_at) line[line.find("rating") + 8] = '4';
            text += line;
        }
        const auto journal = dir / "edits.journal";
        store_test::write_bytes(journal, text);
        auto catalog = Catalog::open(dir.path());
        ASSERT_TRUE(catalog) << catalog.error().full();
        EXPECT_EQ(catalog->damaged_lines_skipped, 1u);
        EXPECT_EQ(catalog->journal_records_added, 2u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(catalog->get("k" + std::to_string(i)).value().has_value(), i != damaged_at) << i;
        // The plain name is taken by the earlier file, so the next free one gets the suffix -2.
        const auto aside = dir / "edits.journal.damaged-2";
        ASSERT_EQ(catalog->journals_kept_aside.size(), 1u);
        const auto& kept = catalog->journals_kept_aside[0];
        EXPECT_EQ(kept.what, "edit journal");
        EXPECT_EQ(kept.kept, aside);
        EXPECT_TRUE(kept.moved);
        EXPECT_EQ(kept.lines, 0u);
        EXPECT_EQ(kept.damaged, 1u);
        // The file name is recovered from the very line whose checksum failed, so the user can be
        // told which photo may have lost an edit.
        EXPECT_EQ(kept.names, std::vector<std::string>{names[damaged_at]});
        // Byte for byte the original journal, with the good lines as well as the damaged one.
        EXPECT_EQ(store_test::read_bytes(aside), text);
        EXPECT_EQ(store_test::read_bytes(dir / "edits.journal.damaged"), "an earlier one");
        // A new journal takes the saves; the next open finds nothing more to say.
        EXPECT_EQ(fs::file_size(journal), 0u);
        ASSERT_TRUE(catalog->put(record("later", 20)));
        catalog = std::unexpected(base::Error("closed"));
        catalog = Catalog::open(dir.path());
        ASSERT_TRUE(catalog) << catalog.error().full();
        EXPECT_TRUE(catalog->get("later").value());
        EXPECT_TRUE(catalog->journals_kept_aside.empty());
        EXPECT_EQ(store_test::read_bytes(aside), text);
    }
}

// The same for the history journal; an earlier copy kept aside keeps its name.
TEST(CatalogOpen, AHistoryJournalLineOverTheCapIsKeptAside) {
    store_test::TempFolder dir;
    { ASSERT_TRUE(Catalog::open(dir.path()).value().put(record("saved", 1))); }
    store_test::write_bytes(dir / "history.journal.damaged", "an earlier one");
    const auto journal = dir / "history.journal";
    // A valid entry comes first; the zeros added next are an oversized last line that no newline
    // ends.
    store_test::write_bytes(journal, checked_line(history_to_line_json({"h", 1, "steps"})));
    fs::resize_file(journal, fs::file_size(journal) + max_journal_line_bytes + 1);
    // Taken before the open, which moves this file away and leaves an empty one under its name.
    const auto size = fs::file_size(journal);
    auto catalog = Catalog::open(dir.path());
    ASSERT_TRUE(catalog) << catalog.error().full();
    ASSERT_EQ(catalog->journals_kept_aside.size(), 1u);
    EXPECT_EQ(catalog->journals_kept_aside[0].what, "history journal");
    EXPECT_EQ(catalog->journals_kept_aside[0].kept, dir / "history.journal.damaged-2");
    EXPECT_EQ(fs::file_size(dir / "history.journal.damaged-2"), size);
    EXPECT_EQ(store_test::read_bytes(dir / "history.journal.damaged"), "an earlier one");
    EXPECT_EQ(fs::file_size(journal), 0u);
}

// Once a quit began, a write leaves what would make the quit wait to the next open: the row of an
// edit whose journal line is in (the open replays the journal before its first screen), and a
// large merge of the log.
TEST(CatalogOpen, AQuitLeavesALargeWritesRestToTheNextOpen) {
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "a quit began" : "no quit");
        store_test::TempFolder dir;
        // Declared before the catalog that gets its address, so it outlives that catalog. It is
        // false during the open, so both rounds start alike.
        std::atomic<bool> stop = false;
        // The edit holds 307,200 letters (300 << 10), large enough for its row to be put off once
        // a quit has begun.
        const auto large = record("large", 2, "{\"p\":\"" + std::string(std::size_t{300} << 10, 'A') + "\"}");
        {
            auto catalog = Catalog::open_for_start(dir.path(), &stop).value();
            ASSERT_TRUE(catalog.put(record("a", 1)));
            stop = quit;
            // Succeeds in both rounds. After a quit began, success means that the journal line is
            // written, though the row is not yet in the database.
            ASSERT_TRUE(catalog.put(large, &stop));
            EXPECT_EQ(catalog.get("large").value().has_value(), !quit);
            // Some 40 MiB of log in one commit, made by SQLite alone.
            ASSERT_TRUE(catalog.connection.execute_batch(
                "INSERT INTO photos (fingerprint, file_name, path, updated_at, edit) "
                "VALUES ('log', 'l.jpg', '/l.jpg', 1, printf('%.*c', 40000000, 'x'));"));
            // With a quit under way the merge is left undone and the 40,000,000 bytes stay in the
            // log. Otherwise they move into the database file, which then exceeds the 31,457,280
            // bytes (30 << 20) tested next.
            EXPECT_EQ(catalog.connection.merge_left(), quit);
            EXPECT_EQ(fs::file_size(dir / "VANTReL.vrlcatalog") > (std::uintmax_t{30} << 20), !quit);
            EXPECT_TRUE(catalog.get("a").value());
        }
        // Its journal would wait for the first screen after a merged or closed session.
        auto next = Catalog::open_for_start(dir.path()).value();
        // After the quit, the large edit exists in the journal alone, so the open must replay it
        // at once and nothing is left waiting. In the other round the row is already in the
        // database and the replay can be put off.
        EXPECT_EQ(next.journal_waits.has_value(), !quit);
        EXPECT_TRUE(next.get("large").value()) << "there before the first screen";
    }
}
