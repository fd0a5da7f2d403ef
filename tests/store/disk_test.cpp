// Catalogs on a real file system that fills up or turns read-only.
#include "catalog_helpers.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/database.hpp"
#include "temp_folder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;
using store_test::record;

#define NEED_TMPFS(fs_)                                                                     \
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";                     \
    if (!(fs_).ok()) GTEST_SKIP() << "couldn't mount a tmpfs: " << (fs_).error()

TEST(FullDisk, OpenAndSavesOnAFullFileSystem) {
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "mnt", "size=1m");
    NEED_TMPFS(tmpfs);
    const auto folder = dir / "mnt" / "Catalog";
    const std::string edit(2000, 'e');
    std::vector<std::string> acknowledged;
    {
        auto catalog = Catalog::open(folder).value();
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(catalog.put(record(fmt::format("fp{}", i), i, edit)));
            acknowledged.push_back(fmt::format("fp{}", i));
        }
        // Saves into a full disk fail cleanly, and those that were acknowledged stay.
        store_test::fill_up(dir / "mnt" / "filler");
        int failures = 0;
        for (int i = 20; i < 60; ++i) {
            auto put = catalog.put(record(fmt::format("fp{}", i), i, edit));
            if (put) {
                acknowledged.push_back(fmt::format("fp{}", i));
            } else {
                ++failures;
            }
        }
        EXPECT_GT(failures, 0);
    }
    // Opening on the full disk either opens for writing without a backup, or fails where the
    // journal's edits go into the database (its log can't grow; the thread then reads the catalog
    // instead, see the thread tests). Either way the journal stays as it was.
    const auto journal_before = store_test::read_bytes(folder / "edits.journal");
    {
        auto full = Catalog::open(folder);
        if (full) { EXPECT_TRUE(full->backup_problem && full->disk_full); }
    }
    EXPECT_EQ(store_test::read_bytes(folder / "edits.journal"), journal_before);

    fs::remove(dir / "mnt" / "filler");
    auto catalog = Catalog::open(folder);
    ASSERT_TRUE(catalog) << catalog.error().full();
    for (const auto& fp : acknowledged) EXPECT_TRUE(catalog->get(fp).value()) << fp;
    EXPECT_EQ(catalog->damaged_lines_skipped, 0u);
    EXPECT_TRUE(pragma_check(catalog->connection, "integrity_check"));
    for (const auto& backup : list_backups(folder)) EXPECT_TRUE(backups::check_backup(backup)) << backup;
    // No temporary copy is left behind by the failed backups.
    for (const auto& e : fs::directory_iterator(folder / "Backups"))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
}

TEST(FullDisk, ReadOnlyFileSystem) {
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "mnt", "size=1m");
    NEED_TMPFS(tmpfs);
    const auto folder = dir / "mnt" / "Catalog";
    {
        auto catalog = Catalog::open(folder).value();
        ASSERT_TRUE(catalog.put(record("a", 1)));
    }
    ASSERT_TRUE(tmpfs.remount_read_only()) << std::strerror(errno);
    auto refused = Catalog::open(folder);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().full(), "couldn't create the catalog's lock file: Read-only file system (os error 30)");
    ASSERT_TRUE(tmpfs.remount_read_write());

    // A backup into a folder that became read-only fails and leaves the catalog working.
    auto catalog = Catalog::open(folder).value();
    store_test::Tmpfs read_only(dir / "ro", "size=64k");
    ASSERT_TRUE(read_only.ok() && read_only.remount_read_only());
    auto backup = backups::write_backup(catalog, dir / "ro" / "copy.vrlcatalog");
    ASSERT_FALSE(backup);
    EXPECT_TRUE(backup.error().message().starts_with("couldn't write ")) << backup.error().full();
    EXPECT_TRUE(catalog.put(record("b", 2)).value());
    EXPECT_TRUE(catalog.get("a").value());
    EXPECT_TRUE(catalog.get("b").value());
}

namespace {

// An edit of about 3 KB, as a photo with a preset and masks makes.
std::string big_edit(int n) { return fmt::format(R"({{"n":{},"pad":"{}"}})", n, std::string(3000, 'p')); }

std::size_t session_backups(const fs::path& folder) {
    std::size_t n = 0;
    for (const auto& p : list_backups(folder)) n += p.filename().string().starts_with("session-") ? 1 : 0;
    return n;
}

}  // namespace

// A disk with room for the session's edits but not for a copy of the catalog: the catalog opens
// for writing without a backup (said), and the space stays for the edits.
TEST(FullDisk, RoomForTheEditsButNotForACopy) {
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "mnt", "size=16m");
    NEED_TMPFS(tmpfs);
    const auto folder = dir / "mnt" / "Catalog";
    {
        auto catalog = Catalog::open(folder).value();
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(catalog.put(record(fmt::format("old{}", i), i, big_edit(i))));
    }
    ASSERT_GT(fs::file_size(folder / "VANTReL.vrlcatalog"), 1'000'000u);
    const auto sessions = session_backups(folder);
    store_test::fill_leaving(dir / "mnt" / "filler", 1'400'000);

    {
        auto catalog = Catalog::open(folder);
        ASSERT_TRUE(catalog) << catalog.error().full();
        EXPECT_FALSE(catalog->read_only);
        ASSERT_TRUE(catalog->backup_problem);
        EXPECT_TRUE(catalog->backup_problem->starts_with("only ")) << *catalog->backup_problem;
        EXPECT_EQ(session_backups(folder), sessions);
        EXPECT_GT(fs::space(folder).available, 1'200'000u);
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(catalog->put(record(fmt::format("new{}", i), 1000 + i, big_edit(i)))) << i;
    }
    fs::remove(dir / "mnt" / "filler");
    auto reopened = Catalog::open(folder).value();
    EXPECT_FALSE(reopened.backup_problem);
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(reopened.get(fmt::format("new{}", i)).value()) << i;
    EXPECT_EQ(session_backups(folder), sessions + 1);
}

// A backup that can't be made is news once for each kind of problem: the next opens only log it,
// until a backup was made again. A full disk is what a start says instead (edits can't be saved).
TEST(FullDisk, ABackupProblemIsNewsOnceForEachKind) {
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "mnt", "size=16m");
    NEED_TMPFS(tmpfs);
    const auto folder = dir / "mnt" / "Catalog";
    const auto filler = dir / "mnt" / "filler";
    const auto open = [&] { return Catalog::open(folder).value(); };
    {
        auto first = open();
        EXPECT_FALSE(first.backup_problem);
        EXPECT_FALSE(first.disk_full);
        ASSERT_TRUE(first.put(record("a", 1)));
    }
    // Room for edits, not for a copy beside the reserve they keep.
    store_test::fill_leaving(filler, backups::edits_reserve_bytes / 2);
    const bool news_at[] = {true, false, false};
    for (const bool news : news_at) {
        auto again = open();
        ASSERT_TRUE(again.backup_problem);
        EXPECT_EQ(again.backup_problem_is_news, news);
        EXPECT_FALSE(again.disk_full);
    }
    fs::remove(filler);
    EXPECT_FALSE(open().backup_problem);
    store_test::fill_leaving(filler, backups::edits_reserve_bytes / 2);
    EXPECT_TRUE(open().backup_problem_is_news);
    fs::remove(filler);
    // Too full for a save: the disk is what is said.
    store_test::fill_leaving(filler, backups::full_below_bytes / 4);
    if (auto full = Catalog::open(folder)) {
        EXPECT_TRUE(full->disk_full);
        EXPECT_FALSE(full->backup_problem_is_news);
    }
}

// A catalog that can only be read shows what its log holds too: on a full disk the log's merge
// may have stopped half-way, and without the log the file is no catalog.
TEST(FullDisk, ReadOnlyOpenReadsTheLog) {
    enum class Disk { roomy, full, read_only };
    for (const Disk disk : {Disk::roomy, Disk::full, Disk::read_only}) {
        store_test::TempFolder dir;
        store_test::Tmpfs tmpfs(dir / "mnt", "size=2m");
        NEED_TMPFS(tmpfs);
        const auto folder = dir / "mnt" / "Catalog";
        const auto database = folder / "VANTReL.vrlcatalog";
        const auto wal = fs::path(database.string() + "-wal");
        {
            // The files as a killed session leaves them, the journal gone: the edit lives in the log.
            auto catalog = Catalog::open(folder).value();
            ASSERT_TRUE(catalog.put(record("in-the-log", 5)));
            fs::copy_file(database, dir / "db");
            fs::copy_file(wal, dir / "wal");
        }
        fs::copy_file(dir / "db", database, fs::copy_options::overwrite_existing);
        fs::copy_file(dir / "wal", wal, fs::copy_options::overwrite_existing);
        fs::remove(folder / "edits.journal");
        if (disk == Disk::full) store_test::fill_up(dir / "mnt" / "filler");
        if (disk == Disk::read_only) {
            ASSERT_TRUE(tmpfs.remount_read_only());
        }

        {
            auto catalog = Catalog::open_read_only(folder);
            ASSERT_TRUE(catalog) << static_cast<int>(disk) << ": " << catalog.error().full();
            EXPECT_TRUE(catalog->get("in-the-log").value()) << static_cast<int>(disk);
        }
        // Reading left the files as they were: the log still holds the edit.
        if (disk == Disk::read_only) {
            ASSERT_TRUE(tmpfs.remount_read_write());
        }
        EXPECT_EQ(store_test::read_bytes(wal), store_test::read_bytes(dir / "wal")) << static_cast<int>(disk);
    }
}
