// What interrupted work leaves behind is put right at the next open or write: a stored edit that
// can't be read comes back from the journal or a backup, and stale temporaries go.
#include "catalog_helpers.hpp"
#include "child_process.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/store.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/folder_file.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;

namespace {

// Sets a file's modification time `seconds` into the past.
void age(const fs::path& path, int seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

}  // namespace

TEST(Leftovers, ADamagedStoredEditComesBackFromTheJournalOrABackup) {
    struct Case {
        const char* name;
        bool reopened;        // an open in between: the journal was emptied, a backup holds the edit
        const char* source;   // where the note says it came from
    };
    for (const Case c : {Case{"journal", false, "the edit journal"}, Case{"backup", true, "session-"}}) {
        store_test::TempFolder dir;
        const auto photo = dir / "a.jpg";
        store_test::write_bytes(photo, "pixels");
        std::optional<Store> store(Catalog::open(dir / "Catalog").value());
        vantrel_core::edit::Edit rated;
        rated.rating = 4;
        ASSERT_TRUE(Catalog::save_edit(*store, photo, rated));
        if (c.reopened) {
            store.reset();
            store.emplace(Catalog::open(dir / "Catalog").value());
        }
        // The row's text is damaged in place (a bad sector, a foreign writer).
        const auto fingerprint = store->catalog.fingerprint_of(photo).value();
        auto damage = store->catalog.connection.prepare("UPDATE photos SET edit = '{\"rating\":' WHERE fingerprint = ?1");
        ASSERT_TRUE(damage && damage->bind(fingerprint) && damage->run());

        auto loaded = Catalog::load_edit(*store, photo);
        ASSERT_TRUE(loaded && *loaded) << c.name;
        EXPECT_EQ((*loaded)->rating, 4) << c.name;
        ASSERT_EQ(store->to_tell.size(), 1u) << c.name;
        EXPECT_NE(store->to_tell[0].find(fmt::format("The saved edit of {} was damaged: the one from {}", photo.string(),
                                                     c.source)),
                  std::string::npos)
            << store->to_tell[0];
        // Put back in the catalog: the next load reads it without a word.
        store->to_tell.clear();
        EXPECT_EQ(Catalog::load_edit(*store, photo).value().value().rating, 4) << c.name;
        EXPECT_TRUE(store->to_tell.empty()) << c.name;
    }
}

TEST(Leftovers, StaleTemporariesGoAtTheNextOpenOrWrite) {
    store_test::TempFolder dir;
    const auto folder = dir / "Catalog";
    ASSERT_TRUE(Catalog::open(folder));
    // An interrupted start-up backup, recovery and restore.
    const fs::path catalog_leftovers[] = {folder / "Backups" / ".session-000000000000001.vrlcatalog.tmp",
                                          folder / "Backups" / ".session-000000000000001.vrlcatalog.tmp-journal",
                                          folder / ".VANTReL.vrlcatalog.recovering",
                                          folder / ".VANTReL.vrlcatalog.restoring"};
    for (const auto& p : catalog_leftovers) store_test::write_bytes(p, "partial copy");
    ASSERT_TRUE(Catalog::open(folder));
    for (const auto& p : catalog_leftovers) EXPECT_FALSE(fs::exists(p)) << p;

    // A writer of the photo folder's edit file killed between writing its temporary and renaming it.
    const auto photos = dir / "photos";
    fs::create_directories(photos);
    auto child = store_test::spawn_child({"merge-dies", photos.string(), "k"});
    const int status = store_test::wait_for(child.pid);
    ::close(child.out);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(photos)) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(left[0].filename().string().starts_with(".vantrel.tmp-")) << left[0];
    // A fresh temporary may still be another machine's write in progress; a minute-old one isn't.
    const Record record{"fp", "a.jpg", (photos / "a.jpg").string(), 1, R"({"rating":1})"};
    ASSERT_TRUE(folder_file::FolderFile::merge_records(photos, {record}));
    EXPECT_TRUE(fs::exists(left[0]));
    age(left[0], 120);
    ASSERT_TRUE(folder_file::FolderFile::merge_records(photos, {record}));
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_TRUE(fs::exists(photos / ".vantrel"));
}

// A quit killed between writing its rescue file and naming it leaves an unfinished file whose
// lines are whole: the next start neither takes it in nor deletes it, and a later quit removes
// it once it is a minute old.
TEST(Leftovers, AnUnfinishedRescueFileIsNeitherTakenInNorDeleted) {
    store_test::TempFolder dir;
    const test_support::EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photo = dir / "photos" / "a.jpg";
    fs::create_directories(photo.parent_path());
    store_test::write_bytes(photo, "pixels");
    fs::create_directories(dir / "config");
    store_test::write_bytes(dir / "config" / "Catalog", "not a folder");  // the save waits
    auto child = store_test::spawn_child({"store-quit-dies", (dir / "config").string(), "rescue-before-rename",
                                          photo.string()});
    const int status = store_test::wait_for(child.pid);
    ::close(child.out);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const auto places = rescue_file::places_for(dir / "config" / "Catalog");
    const auto rescued = places.data_folder.value();
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(rescued)) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(left[0].string().ends_with(".vrledits.part")) << left[0];
    ASSERT_EQ(rescue_file::read(left[0], dir / "config" / "Catalog").value().size(), 1u);

    fs::remove(dir / "config" / "Catalog");
    {
        auto store = thread::start(dir / "config", false, {});
        EXPECT_FALSE(load_edit(*store, photo).has_value());
        ASSERT_TRUE(flush(*store, 10));
    }
    EXPECT_TRUE(fs::exists(left[0]));
    // A later quit that keeps edits there removes it, once a minute old.
    const rescue_file::Entry entry{Record{"fp", "b.jpg", (dir / "photos" / "b.jpg").string(), 1, R"({"rating":1})"}};
    ASSERT_EQ(rescue_file::keep({entry}, places).entries, 1u);
    EXPECT_TRUE(fs::exists(left[0]));
    age(left[0], 120);
    ASSERT_EQ(rescue_file::keep({entry}, places).entries, 1u);
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_EQ(rescue_file::find(places).size(), 2u);
}
