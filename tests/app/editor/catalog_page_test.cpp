// The catalog page on a real catalog thread: its lines, and backing up, restoring and importing
// through dialogs that answer at once, down to what the catalog holds afterwards.
#include "answering_platform.hpp"
#include "window_fixture.hpp"

#include "app/editor/catalog_page/catalog_page.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/file_io.hpp"
#include "store/thread/run.hpp"
#include "support/temp_folder.hpp"
#include "catalog_photos.hpp"

#include "support/spin_until.hpp"

#include <cerrno>

namespace editor_test {
namespace {

namespace fs = std::filesystem;
namespace catalog_page = vantrel::editor::catalog_page;
using vantrel::ui::globals::DialogsState;
using vantrel::ui::globals::EditorState;
using vantrel::ui::globals::SettingsState;
using vantrel_core::edit::Edit;
using catalog_test::exposed;
using vantrel_store::catalog::Catalog;

// These tests drive the catalog page's functions against a store thread started on a temporary
// folder, then check the window's state and what the catalog holds. A test sets the answer the
// platform's dialogs give, calls before_job to wipe old reports, starts a job and waits in
// wait_for. That order matters: wait_for looks at status, notice, busy flags and summary, so text
// left by an earlier job would end the wait too soon. Edits carry different exposures, and reading
// one back through stored_exposure tells which save, restore or import it came from.
class CatalogPage : public WindowFixture {
protected:
    CatalogPage() {
        // photo() writes its files into this folder, so it is made before a test body runs.
        fs::create_directories(photos);
        store = vantrel_store::thread::start(folder.path() / "config", false, {});
        // The cell gets a clone of its own, so a test can drop the cell's store while save and
        // stored_exposure still have the fixture's.
        cell->borrow_mut()->store = store->clone();
    }
    static bool spin_until(const std::function<bool()>& done) { return test_support::spin_until(done, std::chrono::seconds(20)); }
    SettingsState& settings() { return global<SettingsState>(); }
    DialogsState& dialogs() { return global<DialogsState>(); }
    std::string status() { return global<EditorState>().status_text().toStdString(); }
    // Title and text are joined so that one comparison covers both. Hiding a notice in before_job
    // leaves its text in place, so tests wait for notice_visible before they read this.
    std::string notice() {
        return dialogs().notice_title().toStdString() + ": " + dialogs().notice_text().toStdString();
    }
    // Backup and import have separate flags, and a job of either kind counts as busy.
    bool busy() { return settings().catalog_backup_busy() || settings().import_edits_busy(); }
    // Refreshes and waits for the count to come back.
    std::string refreshed_summary() {
        // Emptied first so that the wait below ends on a new count; the old text would satisfy it
        // at once.
        settings().set_catalog_summary({});
        catalog_page::refresh(cell);
        EXPECT_TRUE(spin_until([&] { return !settings().catalog_summary().isEmpty(); }));
        return settings().catalog_summary().toStdString();
    }
    // Waits until the job sent last has reported.
    void wait_for(const std::function<bool()>& reported) {
        // The summary was emptied by before_job, so waiting for it means the page's lines have
        // been filled in again as well. ASSERT_TRUE returns only from this helper: after a timeout
        // the test body goes on, with the failure recorded.
        ASSERT_TRUE(spin_until([&] { return reported() && !busy() && !settings().catalog_summary().isEmpty(); }))
            << status() << " / " << notice();
    }
    void before_job() {
        global<EditorState>().set_status_text({});
        dialogs().set_notice_visible(false);
        settings().set_catalog_summary({});
    }
    fs::path photo(const std::string& name) { return catalog_test::write_photo(photos, name); }
    void save(const fs::path& path, const Edit& edit) { ASSERT_TRUE(vantrel_store::save_edit(*store, path, edit)); }
    // Returns -99 when nothing is stored for the path. No test saves that value, so a missing edit
    // can't pass for one with the default exposure.
    float stored_exposure(const fs::path& path) {
        const auto edit = vantrel_store::load_edit(*store, path);
        return edit ? edit->develop.exposure : -99.0f;
    }

    test_support::TempFolder folder;
    // Initialised from folder, which therefore has to be declared before it.
    fs::path photos = folder / "photos";
    std::optional<vantrel_store::EditStore> store;
    // answer is what the next dialog returns, empty for a cancelled one; asked records which
    // dialogs were opened.
    AnsweringPlatform platform;
};

TEST_F(CatalogPage, TheLinesShowCountSizeAndLastBackup) {
    EXPECT_TRUE(refreshed_summary().starts_with("No edited photos yet · ")) << settings().catalog_summary().toStdString();
    EXPECT_TRUE(settings().catalog_open());
    // Opening the catalog took a backup a moment ago.
    EXPECT_EQ(settings().catalog_last_backup(), "Last backed up just now");
    save(photo("a.jpg"), exposed(1));
    EXPECT_TRUE(refreshed_summary().starts_with("1 edited photo · ")) << settings().catalog_summary().toStdString();
    EXPECT_TRUE(refreshed_summary().ends_with(" KB"));

    // Only the cell's handle goes. With no store to ask, refresh fills in the lines before it
    // returns, so the checks below need no wait.
    cell->borrow_mut()->store.reset();
    catalog_page::refresh(cell);
    EXPECT_FALSE(settings().catalog_open());
    EXPECT_EQ(settings().catalog_summary(), "Edits are not being saved.");
    EXPECT_EQ(settings().catalog_last_backup(), "");
}

TEST_F(CatalogPage, ABackupMadeThroughTheDialogRestoresTheEditsItHeld) {
    const auto a = photo("a.jpg");
    save(a, exposed(1));
    const auto copy = folder / "copy.vrlcatalog";
    platform.answer = copy;
    before_job();
    catalog_page::pick_backup_dialog(cell, platform);
    EXPECT_EQ(platform.asked, std::vector<std::string>{"catalog copy"});
    wait_for([&] { return !status().empty(); });
    EXPECT_EQ(status(), "Edits backed up to " + copy.string());
    EXPECT_TRUE(fs::exists(copy));

    save(a, exposed(2));
    // Shows that the live catalog has moved on to 2, so the 1 read after the restore can only come
    // from the copy.
    ASSERT_EQ(stored_exposure(a), 2.0f);
    platform.answer = copy;
    before_job();
    catalog_page::pick_backup(cell, platform);
    wait_for([&] { return !status().empty(); });
    EXPECT_EQ(status(), "Edits restored from the backup");
    EXPECT_EQ(stored_exposure(a), 1.0f);
    EXPECT_TRUE(settings().catalog_open());
    EXPECT_TRUE(settings().catalog_summary().startsWith("1 edited photo"));

    // A cancelled dialog does nothing.
    platform.answer.reset();
    before_job();
    catalog_page::pick_backup(cell, platform);
    // Checked right after the call, without a wait: a cancelled dialog must not have started a
    // job.
    EXPECT_FALSE(busy());
}

TEST_F(CatalogPage, RefusedBackupsAndDamagedRestoresAreReported) {
    // The catalog's own folder holds the live files.
    platform.answer = folder / "config" / "Catalog" / "here.vrlcatalog";
    before_job();
    catalog_page::pick_backup_dialog(cell, platform);
    // Failures are reported in the notice and successes in the status line, so each test waits for
    // the one it expects.
    wait_for([&] { return dialogs().notice_visible(); });
    EXPECT_TRUE(notice().starts_with("Couldn't back up the edits: ")) << notice();
    EXPECT_FALSE(fs::exists(folder / "config" / "Catalog" / "here.vrlcatalog"));

    // The open photo's stored edit is put aside for the restore, and comes back as a default
    // one when it fails, so that the open edit is written again.
    const auto a = photo("a.jpg");
    save(a, exposed(3));
    {
        // The block ends this mutable borrow before pick_backup runs; a borrow that overlaps it
        // would stop the program.
        auto editor = cell->borrow_mut();
        editor->file = a;
        editor->edit = exposed(3);
        editor->saved_edit = exposed(3);
    }
    const auto damaged = folder / "damaged.vrlcatalog";
    // The file opens with the text of SQLite's header, but 300 bytes of 0x01 follow where a real
    // database has a zero byte and its header fields.
    test_support::write_bytes(damaged, "SQLite format 3" + std::string(300, '\x01'));
    // The same check is called directly, so the notice below can be compared with the error's own
    // words instead of a fixed text.
    const auto check = vantrel_store::catalog::backups::check_backup(damaged);
    ASSERT_FALSE(check);
    platform.answer = damaged;
    before_job();
    catalog_page::pick_backup(cell, platform);
    EXPECT_FALSE(cell->borrow()->saved_edit) << "put aside while the restore runs";
    wait_for([&] { return dialogs().notice_visible(); });
    EXPECT_EQ(notice(), "Couldn't restore the edits: " + check.error().full());
    // A default edit differs from the open one with exposure 3, so the next commit sees a change
    // to send.
    EXPECT_EQ(cell->borrow()->saved_edit, Edit{});
    EXPECT_TRUE(settings().catalog_open());
    EXPECT_EQ(stored_exposure(a), 3.0f);
}

// While the catalog's disk is full, what the user changes waits: the page counts it apart, and a
// backup (made from the catalog alone) says what it lacks instead of reporting all done.
TEST_F(CatalogPage, WhatWaitsIsSaidAsInNoBackupYet) {
    const auto a = photo("a.jpg"), b = photo("b.jpg");
    save(a, exposed(1));
    // Gets the first edit into the catalog before writes start to fail. Otherwise it could be
    // waiting too, and the summary would not say 1 edit.
    ASSERT_TRUE(vantrel_store::flush(*store, 10));
    std::vector<vantrel_store::file_io::Fault> full;
    // The faults cover write numbers 1 to 5000, so repeated attempts to save fail as well as the
    // first.
    for (unsigned n = 1; n <= 5000; ++n) full.push_back({vantrel_store::file_io::Op::write, n, ENOSPC});
    const vantrel_store::file_io::FaultInjection disk_full(std::move(full));
    vantrel_store::catalog::Marks marks;
    marks.rating = 3;
    // The rating goes to one photo and the edit to the other, so the two kinds of waiting change
    // are counted apart. Both calls still succeed: the change is accepted and kept until it can be
    // written.
    ASSERT_TRUE(vantrel_store::save_marks(*store, {a.string()}, marks));
    save(b, exposed(2));
    const auto summary = refreshed_summary();
    EXPECT_TRUE(summary.ends_with(" KB · 1 edit and the rating or flag of 1 photo wait to be saved and are in no "
                                  "backup yet"))
        << summary;
    const auto copy = folder / "copy.vrlcatalog";
    platform.answer = copy;
    before_job();
    catalog_page::pick_backup_dialog(cell, platform);
    wait_for([&] { return !status().empty(); });
    EXPECT_EQ(status(), "Edits backed up to " + copy.string() +
                            ", without 1 edit and the rating or flag of 1 photo that wait to be saved");
}

// The seams: a restore that breaks once the live catalog is gone; in the second its folder can't
// be opened again either (the catalog is kept open elsewhere, and its lock stops a second open).
std::optional<vantrel_store::catalog::Store> held_elsewhere;
::base::Result<void> drop_and_fail(catalog_page::Slot& slot, const fs::path&) {
    // Empties the slot before failing, so the page has no catalog left and must open it again to
    // go on saving.
    slot.reset();
    return ::base::fail("the disk went away");
}
::base::Result<void> hold_and_fail(catalog_page::Slot& slot, const fs::path&) {
    held_elsewhere = std::move(slot);
    // Moving out of the slot does not empty it, so the reset is what tells the page that its
    // catalog is gone.
    slot.reset();
    return ::base::fail("the disk went away");
}

TEST_F(CatalogPage, AfterABrokenRestoreEditsAreStillSavedWhileTheCatalogCanBeOpened) {
    const auto a = photo("a.jpg");
    save(a, exposed(1));
    const auto copy = folder / "copy.vrlcatalog";
    platform.answer = copy;
    catalog_page::pick_backup_dialog(cell, platform);
    wait_for([&] { return fs::exists(copy); });

    before_job();
    // The restore step is passed in as a function, which lets the test fail it at the point where
    // the old catalog has already been given up.
    catalog_page::restore_from(cell, copy, &drop_and_fail);
    wait_for([&] { return dialogs().notice_visible(); });
    EXPECT_EQ(notice(), "Couldn't restore the edits: the disk went away");
    EXPECT_TRUE(settings().catalog_open());
    // Exposure 4 is neither the copy's 1 nor an earlier value, so reading it back proves that the
    // reopened catalog takes new saves.
    save(a, exposed(4));
    EXPECT_EQ(stored_exposure(a), 4.0f);

    before_job();
    catalog_page::restore_from(cell, copy, &hold_and_fail);
    wait_for([&] { return dialogs().notice_visible(); });
    // Held until the notice is up, because the lock has to outlast the page's attempt to reopen.
    // It is released here since the variable is global and would otherwise keep the catalog open
    // after the test.
    held_elsewhere.reset();
    EXPECT_FALSE(settings().catalog_open());
    EXPECT_EQ(settings().catalog_summary(), "The catalog could not be opened. Edits are not being saved.");
}

TEST_F(CatalogPage, ImportsAFoldersEditsOnceAndACatalogCopy) {
    // A folder without an edits file: a notice, and no job.
    platform.answer = photos;
    before_job();
    // The last argument picks the dialog: true asks for a photo folder, false for a catalog file.
    catalog_page::pick_import(cell, platform, true);
    EXPECT_EQ(platform.asked, std::vector<std::string>{"photo folder"});
    // Read without a wait, as the missing edits file is noticed before a job is started.
    EXPECT_EQ(notice(), "No edits in that folder: The folder has no VANTReL edits file (.vantrel).");
    EXPECT_FALSE(busy());

    // Another catalog kept its edit beside the photo.
    const auto a = photo("a.jpg"), b = photo("b.jpg");
    {
        auto other = Catalog::open(folder / "other");
        ASSERT_TRUE(other);
        vantrel_store::catalog::Store other_store(std::move(*other));
        // Makes this catalog write its edits into the photo's folder too, which creates the
        // .vantrel file that the import reads. The block closes the catalog before the import
        // begins.
        other_store.keep_edits_in_folders = true;
        ASSERT_TRUE(Catalog::save_edit(other_store, a, exposed(1.5f)));
    }
    ASSERT_TRUE(fs::exists(photos / ".vantrel"));
    // The same import runs twice: the first brings in the one edit, the second finds it already
    // there and must say so rather than count it again.
    for (const char* expected : {"Imported 1 edit", "Nothing new to import: the catalog already has these edits"}) {
        before_job();
        catalog_page::pick_import(cell, platform, true);
        wait_for([&] { return !status().empty(); });
        EXPECT_EQ(status(), expected);
    }
    EXPECT_EQ(stored_exposure(a), 1.5f);

    // A backup copy of a catalog, chosen as a file.
    {
        auto third = Catalog::open(folder / "third");
        ASSERT_TRUE(third);
        vantrel_store::catalog::Store third_store(std::move(*third));
        // The live catalog already holds 1.5 for this photo. The differing 2.5 counts as new,
        // which is why the import reports 2 edits and not 1.
        ASSERT_TRUE(Catalog::save_edit(third_store, a, exposed(2.5f)));
        ASSERT_TRUE(Catalog::save_edit(third_store, b, exposed(0.5f)));
        ASSERT_TRUE(vantrel_store::catalog::backups::write_backup(third_store.catalog, folder / "third.vrlcatalog"));
    }
    platform.answer = folder / "third.vrlcatalog";
    // The folder questions asked so far are dropped, so the comparison below sees only the catalog
    // dialog.
    platform.asked.clear();
    before_job();
    catalog_page::pick_import(cell, platform, false);
    EXPECT_EQ(platform.asked, std::vector<std::string>{"catalog"});
    wait_for([&] { return !status().empty(); });
    EXPECT_EQ(status(), "Imported 2 edits");
    EXPECT_EQ(stored_exposure(b), 0.5f);
    EXPECT_TRUE(settings().catalog_summary().startsWith("2 edited photos"));
}

}  // namespace
}  // namespace editor_test
