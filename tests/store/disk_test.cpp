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
    // Opening on the full disk fails at its backup and keeps the journal.
    const auto journal_before = store_test::read_bytes(folder / "edits.journal");
    auto full = Catalog::open(folder);
    ASSERT_FALSE(full);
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
    EXPECT_EQ(catalog.count_photos().photo_count, 2u);
}
