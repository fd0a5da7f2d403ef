// The catalog page's texts, and its work on real catalogs in temporary folders: counting, backing
// up, restoring (a damaged backup, a restore that breaks half-way) and importing edits files and
// catalogs.
#include "app/editor/catalog_page/catalog_jobs.hpp"
#include "app/editor/catalog_page/catalog_texts.hpp"
#include "store/catalog/backups.hpp"
#include "support/case_name.hpp"
#include "support/temp_folder.hpp"
#include "catalog_photos.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace vantrel::editor::catalog_page {
namespace {

namespace fs = std::filesystem;
using vantrel_core::edit::Edit;
using catalog_test::exposed;
using vantrel_store::catalog::Catalog;
using vantrel_store::catalog::CatalogStatus;
using vantrel_store::catalog::FileTime;
using vantrel_store::catalog::Store;

// One row of the size table. The name is used only to label the generated test; bytes goes into
// size_text and text is what must come back.
struct SizeCase {
    std::string name;
    std::uint64_t bytes;
    std::string text;
};

class CatalogSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CatalogSizes, Text) { EXPECT_EQ(size_text(GetParam().bytes), GetParam().text); }

// The rows sit on the edges of the rounding. Kilobytes round up, so 1 byte is already 1 KB, 1025
// bytes are 2 KB, and 1,048,575 bytes still read 1024 KB. From 1,048,576 bytes on the unit is MB
// with one decimal, and it stays MB: three GiB read 3072.0 MB, with no thousands comma.
INSTANTIATE_TEST_SUITE_P(Sizes, CatalogSizes,
                         ::testing::Values(SizeCase{"nothing", 0, "0 KB"}, SizeCase{"one byte", 1, "1 KB"},
                                           SizeCase{"one KiB", 1024, "1 KB"}, SizeCase{"one KiB and a byte", 1025, "2 KB"},
                                           SizeCase{"just under a MiB", 1'048'575, "1024 KB"},
                                           SizeCase{"one MiB", 1'048'576, "1.0 MB"},
                                           SizeCase{"two and a half MiB", 2'621'440, "2.5 MB"},
                                           SizeCase{"three GiB", 3'221'225'472ull, "3072.0 MB"}),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// One row of the age table: how many seconds old a backup is and the words for it. A negative age
// is a backup dated in the future.
struct AgeCase {
    std::int64_t seconds;
    std::string text;
};

class BackupAges : public ::testing::TestWithParam<AgeCase> {};

TEST_P(BackupAges, Text) { EXPECT_EQ(age_text(GetParam().seconds), GetParam().text); }

// Each unit is tested at its first second and its last one. Ages round down: 172,799 s is one
// second short of 48 hours and reads 47 hours, and 1,000,000 s is about 11.6 days and reads 11
// days. Hours run on to 47 before days take over, so there is no "a day ago".
INSTANTIATE_TEST_SUITE_P(Ages, BackupAges,
                         ::testing::Values(AgeCase{-30, "just now"}, AgeCase{0, "just now"}, AgeCase{59, "just now"},
                                           AgeCase{60, "a minute ago"}, AgeCase{119, "a minute ago"},
                                           AgeCase{120, "2 minutes ago"}, AgeCase{3'599, "59 minutes ago"},
                                           AgeCase{3'600, "an hour ago"}, AgeCase{7'199, "an hour ago"},
                                           AgeCase{7'200, "2 hours ago"}, AgeCase{172'799, "47 hours ago"},
                                           AgeCase{172'800, "2 days ago"}, AgeCase{1'000'000, "11 days ago"}),
                         [](const auto& info) {
                             // These rows have no name of their own, so the label is built from
                             // the seconds. The index goes along as it does for the sizes.
                             return test_support::case_name(info.index, std::to_string(info.param.seconds) + " s");
                         });

TEST(CatalogTexts, SummaryLastBackupAndNames) {
    EXPECT_EQ(summary_text(CatalogStatus{0, 0, std::nullopt}), "No edited photos yet · 0 KB");
    EXPECT_EQ(summary_text(CatalogStatus{1, 5000, std::nullopt}), "1 edited photo · 5 KB");
    // 3,000,000 / 1,048,576 is 2.86, shown as 2.9 MB. The photo count gets a thousands comma.
    EXPECT_EQ(summary_text(CatalogStatus{1234, 3'000'000, std::nullopt}), "1,234 edited photos · 2.9 MB");
    // What waits to be written is in no backup yet, and said so.
    EXPECT_EQ(summary_text(CatalogStatus{1, 5000, std::nullopt}, {0, 1}),
              "1 edited photo · 5 KB · The rating or flag of 1 photo waits to be saved and is in no backup yet");
    // The first number counts waiting edits, the second photos whose rating or flag waits. With
    // both present the sentence joins them and turns plural, even though there is just one edit.
    EXPECT_EQ(summary_text(CatalogStatus{1, 5000, std::nullopt}, {1, 39}),
              "1 edited photo · 5 KB · 1 edit and the ratings or flags of 39 photos wait to be saved and are in no "
              "backup yet");
    EXPECT_EQ(backed_up_text("/b/x.vrlcatalog", {}), "Edits backed up to /b/x.vrlcatalog");
    EXPECT_EQ(backed_up_text("/b/x.vrlcatalog", {2, 0}),
              "Edits backed up to /b/x.vrlcatalog, without 2 edits that wait to be saved");

    // A fixed clock, so that the ages below don't depend on when the test runs.
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    EXPECT_EQ(last_backup_text(std::nullopt, now), "");
    // The backup's own fraction of a second counts: 59.6 s is still "just now".
    EXPECT_EQ(last_backup_text(FileTime{1'800'000'000 - 60, 400'000'000}, now), "Last backed up just now");
    EXPECT_EQ(last_backup_text(FileTime{1'800'000'000 - 60, 0}, now), "Last backed up a minute ago");
    // 500 seconds ahead of the clock gives a negative age, which reads like a fresh backup.
    EXPECT_EQ(last_backup_text(FileTime{1'800'000'000 + 500, 0}, now), "Last backed up just now");

    EXPECT_EQ(backup_file_name("2026-12-18"), "VANTReL edits 2026-12-18.vrlcatalog");
    EXPECT_EQ(imported_text(1), "Imported 1 edit");
    EXPECT_EQ(imported_text(3), "Imported 3 edits");
    EXPECT_EQ(imported_text(12'500), "Imported 12,500 edits");
    EXPECT_EQ(count_text(1), "1 edited photo");
    EXPECT_EQ(count_text(12'500), "12,500 edited photos");
    using Refused = vantrel_store::catalog::ImportOutcome::Refused;
    EXPECT_EQ(refused_texts({{"../x.jpg", "not a file name"}}),
              (std::pair<std::string, std::string>{"1 edit couldn't be imported", "../x.jpg: not a file name"}));
    const std::vector<Refused> many(5, Refused{"a.jpg", "the edit is unreadable: missing field"});
    // With a limit of 2, two of the five refusals are listed and the remaining 3 are only counted.
    // Equal refusals are not merged into one line.
    EXPECT_EQ(refused_texts(many, 2),
              (std::pair<std::string, std::string>{"5 edits couldn't be imported",
                                                   "a.jpg: the edit is unreadable: missing field\n"
                                                   "a.jpg: the edit is unreadable: missing field\nand 3 more"}));
    const std::vector<Refused> thousands(1502, Refused{"a.jpg", "not a file name"});
    // Both the total and the rest get a thousands comma: 1502 refused, 1 listed, 1,501 more.
    EXPECT_EQ(refused_texts(thousands, 1),
              (std::pair<std::string, std::string>{"1,502 edits couldn't be imported",
                                                   "a.jpg: not a file name\nand 1,501 more"}));
}

// A catalog in a folder of its own, with photos beside it.
class CatalogJobs : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can dereference slot
    // without checking it first.
    void SetUp() override {
        fs::create_directories(photos);
        slot = open_store(folder / "Catalog");
        ASSERT_TRUE(slot);
    }
    // Uses EXPECT because ASSERT can only be used in functions that return void. A failed open
    // therefore comes back as an empty slot, and callers that go on to use it assert on it.
    static Slot open_store(const fs::path& at) {
        auto catalog = Catalog::open(at);
        EXPECT_TRUE(catalog) << catalog.error().full();
        if (!catalog) return std::nullopt;
        return Store(std::move(*catalog));
    }
    fs::path photo(const std::string& name) { return catalog_test::write_photo(photos, name); }
    // The slot must hold a store, since it is dereferenced unchecked. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    static void save(Slot& into, const fs::path& path, const Edit& edit) {
        auto saved = Catalog::save_edit(*into, path, edit);
        ASSERT_TRUE(saved) << saved.error().full();
    }
    // A failed load and a photo without an edit both give -99, a value no test saves, so the
    // caller's comparison fails with a readable number instead of dereferencing nothing. The saved
    // exposures are exact in binary, which is why the tests can compare with EXPECT_EQ.
    static float exposure_in(Slot& from, const fs::path& path) {
        auto loaded = Catalog::load_edit(*from, path);
        if (!loaded || !*loaded) return -99.0f;
        return (*loaded)->develop.exposure;
    }

    // The order of these members matters: photos is built from folder, and destruction runs
    // backwards, so the catalog in slot is closed before the temporary folder goes.
    test_support::TempFolder folder;
    fs::path photos = folder / "photos";
    Slot slot;
};

TEST_F(CatalogJobs, CountsWhatTheCatalogHolds) {
    auto counted = count(slot);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->status.photo_count, 0u);
    // Even a catalog without photos takes up space on disk.
    EXPECT_GT(counted->status.size_bytes, 0u);
    EXPECT_TRUE(counted->waiting.empty());
    save(slot, photo("a.jpg"), exposed(1));
    save(slot, photo("b.jpg"), exposed(2));
    EXPECT_EQ(count(slot)->status.photo_count, 2u);
    // An empty slot is an error, not a count of zero.
    Slot none;
    EXPECT_FALSE(count(none));
}

TEST_F(CatalogJobs, ABackupRestoresWhatItHeld) {
    const auto a = photo("a.jpg");
    save(slot, a, exposed(1));
    const auto backup = folder / "copy.vrlcatalog";
    auto written = back_up(slot, backup);
    ASSERT_TRUE(written) << written.error().full();
    EXPECT_EQ(written->path, backup);
    // Changes the edit after the backup. Without this the final check for 1.0 would pass even if
    // restore did nothing.
    save(slot, a, exposed(2));
    ASSERT_EQ(exposure_in(slot, a), 2.0f);

    auto restored = restore(slot, backup);
    ASSERT_TRUE(restored) << restored.error().full();
    // A restore has to hand back an open catalog in the same slot, ready for the next load or
    // save.
    ASSERT_TRUE(slot);
    EXPECT_EQ(exposure_in(slot, a), 1.0f);
}

TEST_F(CatalogJobs, BackupsAndJobsRefuseWhatTheyCannotDo) {
    // The catalog's own folder holds the live files.
    auto inside = back_up(slot, folder / "Catalog" / "mine.vrlcatalog");
    EXPECT_FALSE(inside);
    EXPECT_FALSE(fs::exists(folder / "Catalog" / "mine.vrlcatalog"));

    Slot none;
    EXPECT_EQ(back_up(none, folder / "x.vrlcatalog").error().message(), "the catalog isn't open");
    // No edits file exists at this path in this test, yet the message is about the catalog: the
    // empty slot is noticed before the file is.
    EXPECT_EQ(import(none, photos / ".vantrel").error().message(), "the catalog isn't open");
    // A real backup is made first, so the refusal below can only come from the empty slot.
    ASSERT_TRUE(back_up(slot, folder / "good.vrlcatalog"));
    EXPECT_EQ(restore(none, folder / "good.vrlcatalog").error().message(), "the catalog isn't open");
}

TEST_F(CatalogJobs, ADamagedBackupLeavesTheCatalogAsItWas) {
    const auto a = photo("a.jpg");
    save(slot, a, exposed(3));
    const auto damaged = folder / "damaged.vrlcatalog";
    // Starts with the text that SQLite databases start with, followed by 200 filler bytes, so the
    // file is no usable database.
    test_support::write_bytes(damaged, "SQLite format 3" + std::string(200, '\x7f'));
    // Asking the check directly gives the expected message for the comparison below, so its
    // wording isn't pinned here.
    const auto check = vantrel_store::catalog::backups::check_backup(damaged);
    ASSERT_FALSE(check);

    auto restored = restore(slot, damaged);
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error().full(), check.error().full()) << "the check's own words";
    ASSERT_TRUE(slot);
    EXPECT_EQ(exposure_in(slot, a), 3.0f);
}

// What the seams do with the catalog: drop it (the folder can be opened again), or keep it open
// elsewhere (its lock then stops a second open).
std::optional<Store> held_elsewhere;

// Passed to restore as its third argument to stand in for a step that fails. The slot is already
// empty when the error is returned, so restore has to open the catalog again itself.
base::Result<void> drop_and_fail(Slot& slot, const fs::path&) {
    slot.reset();
    return base::fail("the disk went away");
}

base::Result<void> hold_and_fail(Slot& slot, const fs::path&) {
    held_elsewhere = std::move(slot);
    // Moving out of an optional leaves it engaged with a moved-from store; only the reset makes
    // the slot empty.
    slot.reset();
    return base::fail("the disk went away");
}

TEST_F(CatalogJobs, ARestoreBrokenHalfWayOpensTheCatalogAgain) {
    const auto a = photo("a.jpg");
    save(slot, a, exposed(1));
    // Set on the store that drop_and_fail destroys, so the check further down shows that the
    // setting survives the reopening.
    slot->keep_edits_in_folders = true;
    ASSERT_TRUE(back_up(slot, folder / "good.vrlcatalog"));

    // The backup is good, so the restore gets as far as the failing step, and that step's own
    // error is what the caller sees.
    auto restored = restore(slot, folder / "good.vrlcatalog", &drop_and_fail);
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error().message(), "the disk went away");
    ASSERT_TRUE(slot) << "later saves still land";
    EXPECT_TRUE(slot->keep_edits_in_folders);
    EXPECT_EQ(exposure_in(slot, a), 1.0f);
    // Loading alone wouldn't show that the reopened catalog still takes writes.
    save(slot, a, exposed(2));
    EXPECT_EQ(exposure_in(slot, a), 2.0f);
}

TEST_F(CatalogJobs, ACatalogThatCannotBeOpenedAgainLeavesTheSlotEmpty) {
    ASSERT_TRUE(back_up(slot, folder / "good.vrlcatalog"));
    auto restored = restore(slot, folder / "good.vrlcatalog", &hold_and_fail);
    // Released before the first assertion that can end the test. The variable is global and would
    // otherwise keep the store open after the fixture's folder is gone.
    held_elsewhere.reset();
    ASSERT_FALSE(restored);
    EXPECT_FALSE(slot);
    EXPECT_FALSE(count(slot));
}

TEST_F(CatalogJobs, ImportsAFoldersEditsFileOnceAndACatalogCopy) {
    const auto a = photo("a.jpg");
    {
        // Another catalog that keeps its edits beside the photos wrote the folder's edits file.
        Slot other = open_store(folder / "Other");
        ASSERT_TRUE(other);
        // Must be set before the save, because it is the save that writes the edits file into the
        // photos folder.
        other->keep_edits_in_folders = true;
        save(other, a, exposed(1.5f));
    }
    ASSERT_TRUE(fs::exists(photos / ".vantrel"));
    auto first = import(slot, photos / ".vantrel");
    ASSERT_TRUE(first) << first.error().full();
    EXPECT_EQ(first->changed, 1u);
    EXPECT_EQ(exposure_in(slot, a), 1.5f);
    // The file still holds the edit, but the catalog has it already, so it doesn't count as
    // changed.
    EXPECT_EQ(import(slot, photos / ".vantrel").value().changed, 0u) << "nothing new the second time";

    // A backup copy of a catalog with two newer edits.
    const auto b = photo("b.jpg");
    Slot other = open_store(folder / "Third");
    ASSERT_TRUE(other);
    save(other, a, exposed(2.5f));
    save(other, b, exposed(0.5f));
    // The import below reads this copy, not the folder of the catalog that is still open.
    ASSERT_TRUE(back_up(other, folder / "third.vrlcatalog"));
    auto from_copy = import(slot, folder / "third.vrlcatalog");
    ASSERT_TRUE(from_copy) << from_copy.error().full();
    // Both edits count: the one for a.jpg replaces the 1.5 imported earlier, and the one for b.jpg
    // is new to this catalog.
    EXPECT_EQ(from_copy->changed, 2u);
    EXPECT_EQ(exposure_in(slot, b), 0.5f);
}

}  // namespace
}  // namespace vantrel::editor::catalog_page
