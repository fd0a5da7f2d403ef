// Under Xvfb, in process: vantrel's window with its editor and a real catalog in a folder of its
// own. The settings window's Edits page backs the catalog up to a file chosen through a fake
// desktop portal on a bus of our own, restores it, and imports a folder's edits file; File Info
// lists the open photo's rows, its camera's among them.
#include <vulkan/vulkan.h>

#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/store.hpp"
#include "store/fingerprint.hpp"
#include "store/folder_file.hpp"
#include "store/thread/edit_store.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/portal_window.hpp"
#include "ui/xvfb/exif_photo.hpp"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tests::BusFirst;
using tests::find_item;

void keep_shot(const QImage& shot, const char* name) {
    EXPECT_TRUE(shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}

QString uri(const fs::path& path) {
    return QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(path.string())).toEncoded());
}

const auto* const bus_first = testing::AddGlobalTestEnvironment(new BusFirst);

class XvfbCatalogPage : public testing::Test {
protected:
    void SetUp() override {
        portal = std::make_unique<test_support::FakePortal>();
        ASSERT_TRUE(portal->registered());
        ::setenv("HOME", root.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
        fs::create_directories(photos);
        tests::write_exif_photo(photos / "DSCF0001.JPG", 600, 400,
                                {{0x010F, "FUJIFILM"}, {0x0110, "X-T5"}, {0x013B, "Ann Example"},
                                 {0x0132, "2024:05:17 09:12:00"}});
        auto made = window::create_main_window(engine, false);
        ASSERT_TRUE(made) << made.error();
        window.reset(*made);
        auto& s = shared();
        auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
        // Alive before the editor starts: its catalog thread may hand over its start report at once.
        editor::shared::set_event_loop_alive(true);
        editor::setup(*window, gpu, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
        cell = editor::current_editor();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
        QObject::connect(&editor_state(), &ui::globals::EditorState::status_text_changed, [this] {
            statuses.push_back(editor_state().status_text().toStdString());
        });
    }
    void TearDown() override {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }

    // The portal's next request is answered with `answer` once it is there.
    void answer_next(const fs::path& answer, const char* title) {
        const std::size_t asked = portal->calls.size();
        ASSERT_TRUE(test_support::spin_until([&] { return portal->calls.size() == asked + 1; })) << title;
        EXPECT_EQ(portal->calls.back().title.toStdString(), title);
        portal->respond(asked, 0, {uri(answer)});
    }
    void clear_outcome() {
        statuses.clear();
        editor_state().set_status_text({});
        dialogs().set_notice_visible(false);
        settings().set_catalog_summary({});
    }
    // The status lines shown since the last clear_outcome: a reopened photo tells its own right after.
    void wait_for_status(const std::string& status) {
        const auto shown = [&] {
            return std::any_of(statuses.begin(), statuses.end(), [&](const std::string& s) { return s.starts_with(status); });
        };
        ASSERT_TRUE(test_support::spin_until([&] {
            return shown() && !settings().catalog_summary().isEmpty() && !settings().catalog_backup_busy() &&
                   !settings().import_edits_busy();
        }, 30s)) << editor_state().status_text().toStdString() << " / " << dialogs().notice_title().toStdString()
                 << ": " << dialogs().notice_text().toStdString();
    }
    float stored_exposure(const fs::path& path) {
        const auto store = cell->borrow()->store->clone();
        const auto edit = vantrel_store::load_edit(store, path);
        return edit ? edit->develop.exposure : -99.0f;
    }
    void open_photo(const fs::path& photo) {
        editor::navigation::go_to_photo(cell, photo);
        ASSERT_TRUE(test_support::spin_until([&] {
            auto e = cell->borrow();
            return window->photo_state() == 3 && e->open && !e->develop_timer;
        }, 60s));
    }
    void open_edits_page() {
        settings().set_settings_page(6);
        settings().set_settings_open(true);
        settings().settings_opened();
        ASSERT_TRUE(test_support::spin_until([&] { return !settings().catalog_summary().isEmpty(); }));
        QTest::qWait(400);  // the window fades in
    }

    ui::globals::DialogsState& dialogs() { return ui::globals::UiGlobals::of(engine).get<ui::globals::DialogsState>(); }
    ui::globals::EditorState& editor_state() { return ui::globals::UiGlobals::of(engine).get<ui::globals::EditorState>(); }
    ui::globals::SettingsState& settings() { return ui::globals::UiGlobals::of(engine).get<ui::globals::SettingsState>(); }

    test_support::TempFolder root;
    fs::path photos = root.path() / "photos";
    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<editor::EditorCell> cell;
    std::unique_ptr<test_support::FakePortal> portal;
    std::vector<std::string> statuses;
};

TEST_F(XvfbCatalogPage, BacksUpRestoresAndImportsEditsAndShowsFileInfo) {
    const fs::path photo = photos / "DSCF0001.JPG";
    open_photo(photo);
    {
        auto e = cell->borrow_mut();
        e->edit.develop.exposure = 0.75f;
        e->edit_changed = true;
    }
    QTest::qWait(300);

    // File Info over the open photo.
    dialogs().show_file_info();
    ASSERT_TRUE(dialogs().file_info_open());
    std::map<std::string, std::string> rows;
    for (const QVariant& row : dialogs().file_info_rows()->rows()) {
        const QVariantMap map = row.toMap();
        rows[map.value("label").toString().toStdString()] = map.value("value").toString().toStdString();
    }
    EXPECT_EQ(rows["Name"], "DSCF0001.JPG");
    EXPECT_EQ(rows["Dimensions"], "600 × 400 px (0.2 MP)");
    EXPECT_EQ(rows["Make"], "FUJIFILM");
    EXPECT_EQ(rows["Model"], "X-T5");
    EXPECT_EQ(rows["Artist"], "Ann Example");
    QTest::qWait(500);
    keep_shot(window->grabWindow(), "catalog_file_info.png");
    dialogs().set_file_info_open(false);

    // The Edits page: what the catalog holds.
    open_edits_page();
    EXPECT_TRUE(settings().catalog_open());
    EXPECT_EQ(settings().catalog_backup_text(), "Back up…");
    keep_shot(window->grabWindow(), "catalog_edits_page.png");

    // Back up: the save dialog proposes today's copy; the open edit is committed first.
    clear_outcome();
    const fs::path copy = root.path() / "backups" / "mine.vrlcatalog";
    fs::create_directories(copy.parent_path());
    settings().save_catalog_copy();
    answer_next(copy, "Back up edits");
    EXPECT_TRUE(portal->calls.back().options.value("current_name").toString().startsWith("VANTReL edits "));
    wait_for_status("Edits backed up to " + copy.string());
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(settings().catalog_summary().startsWith("1 edited photo · ")) << settings().catalog_summary().toStdString();
    EXPECT_EQ(stored_exposure(photo), 0.75f);
    keep_shot(window->grabWindow(), "catalog_backed_up.png");

    // A later change, then the backup restored: the open photo shows the backed-up edit again.
    {
        auto e = cell->borrow_mut();
        e->edit.develop.exposure = -1.0f;
        e->edit_changed = true;
    }
    clear_outcome();
    settings().restore_backup();
    answer_next(copy, "Restore edits from a backup");
    wait_for_status("Edits restored from the backup");
    EXPECT_EQ(stored_exposure(photo), 0.75f);
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        return window->photo_state() == 3 && !e->develop_timer && e->edit.develop.exposure == 0.75f;
    }, 60s)) << cell->borrow()->edit.develop.exposure;

    // A folder whose edits file another catalog wrote: imported once, then nothing new.
    const fs::path other_folder = root.path() / "other photos";
    fs::create_directories(other_folder);
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " '" + (other_folder / "copy.jpg").string() +
                           "' 500 300 >/dev/null").c_str()), 0);
    {
        auto other = vantrel_store::catalog::Catalog::open(root.path() / "other catalog");
        ASSERT_TRUE(other);
        vantrel_store::catalog::Store store(std::move(*other));
        store.keep_edits_in_folders = true;
        vantrel_core::edit::Edit edit;
        edit.develop.exposure = 1.25f;
        ASSERT_TRUE(vantrel_store::catalog::Catalog::save_edit(store, other_folder / "copy.jpg", edit));
    }
    clear_outcome();
    settings().import_edits(1);
    answer_next(other_folder, "Folder with photos");
    wait_for_status("Imported 1 edit");
    EXPECT_EQ(stored_exposure(other_folder / "copy.jpg"), 1.25f);
    keep_shot(window->grabWindow(), "catalog_imported.png");
    clear_outcome();
    settings().import_edits(1);
    answer_next(other_folder, "Folder with photos");
    wait_for_status("Nothing new to import: the catalog already has these edits");

    // An entry that names no file of the folder is refused, and the notice says which.
    {
        auto file = vantrel_store::folder_file::FolderFile::read(other_folder).value().value();
        auto entry = file.photos.at("copy.jpg");
        entry.fingerprint = "another";
        file.photos["../../outside.jpg"] = entry;
        ASSERT_TRUE(vantrel_store::folder_file::write(other_folder, file));
    }
    clear_outcome();
    settings().import_edits(1);
    answer_next(other_folder, "Folder with photos");
    ASSERT_TRUE(test_support::spin_until([&] {
        return dialogs().notice_visible() && !settings().import_edits_busy();
    }, 30s)) << editor_state().status_text().toStdString();
    EXPECT_EQ(dialogs().notice_title().toStdString(), "1 edit couldn't be imported");
    EXPECT_EQ(dialogs().notice_text().toStdString(), "../../outside.jpg: not a file name");
    EXPECT_TRUE(std::all_of(statuses.begin(), statuses.end(), [](const std::string& s) { return s.empty(); }))
        << statuses.back();
    keep_shot(window->grabWindow(), "catalog_import_refused.png");
}

// Edits imported over photos the Library shows come with their marks: once the import is in, the
// grid shows the stars the catalog holds, not those it read before.
TEST_F(XvfbCatalogPage, TheLibraryShowsTheMarksAnImportBrought) {
    const fs::path photo = photos / "DSCF0001.JPG";
    const auto store = cell->borrow()->store->clone();
    ASSERT_TRUE(vantrel_store::save_marks(store, {photo.string()}, vantrel_store::catalog::Marks{1, std::nullopt}));
    ASSERT_TRUE(vantrel_store::flush(store, 30));
    editor::navigation::open_folder(cell, photos, std::nullopt);
    const auto shown_rating = [&]() -> int {
        auto e = cell->borrow();
        if (!e->library || e->library->photos.empty() || !e->library->photos[0].marks_known) return -1;
        return e->library->photos[0].rating;
    };
    ASSERT_TRUE(test_support::spin_until([&] { return shown_rating() == 1; }, 60s)) << shown_rating();

    // Another folder's edits file holds the photo's edit with four stars, made later.
    const fs::path other_folder = root.path() / "elsewhere";
    fs::create_directories(other_folder);
    vantrel_core::edit::Edit four;
    four.rating = 4;
    vantrel_store::folder_file::FolderFile file;
    file.photos["DSCF0001.JPG"] = vantrel_store::folder_file::Entry{
        vantrel_store::fingerprint::fingerprint_file(photo).value(), std::numeric_limits<std::int64_t>::max() / 2,
        vantrel_core::json::parse(four.to_compact_json()).value()};
    ASSERT_TRUE(vantrel_store::folder_file::write(other_folder, file));
    clear_outcome();
    settings().import_edits(1);
    answer_next(other_folder, "Folder with photos");
    wait_for_status("Imported 1 edit");
    EXPECT_TRUE(test_support::spin_until([&] { return shown_rating() == 4; }, 30s)) << shown_rating();
    keep_shot(window->grabWindow(), "catalog_imported_marks.png");
}

// Files chosen in the dialogs that are no files (a FIFO no one writes, here) are refused with a
// notice, and neither the UI nor the catalog waits on them: the next change is stored.
TEST_F(XvfbCatalogPage, AChosenFifoIsRefusedAndNothingWaitsOnIt) {
    const fs::path photo = photos / "DSCF0001.JPG";
    open_photo(photo);
    const fs::path fifo = root.path() / "chosen.vrlcatalog";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    open_edits_page();

    struct Case {
        std::function<void()> ask;
        const char* dialog;
        std::string title;
    };
    const Case cases[] = {
        {[&] { settings().import_edits(0); }, "Import edits", "Couldn't import the edits"},
        {[&] { settings().restore_backup(); }, "Restore edits from a backup", "Couldn't restore the edits"},
        {[&] { settings().import_preset(); }, "Import preset", "Couldn't import the preset"},
        {[&] { dialogs().pick_watermark_graphic(); }, "Watermark graphic", "Can't use this graphic"},
    };
    for (const auto& c : cases) {
        clear_outcome();
        c.ask();
        answer_next(fifo, c.dialog);
        ASSERT_TRUE(test_support::spin_until([&] {
            return dialogs().notice_visible() && !settings().import_edits_busy() && !settings().catalog_backup_busy();
        }, 30s)) << c.dialog;
        EXPECT_EQ(dialogs().notice_title().toStdString(), c.title) << c.dialog;
        EXPECT_NE(dialogs().notice_text().toStdString().find("not a regular file"), std::string::npos)
            << c.dialog << ": " << dialogs().notice_text().toStdString();
        if (c.title == "Couldn't import the preset") keep_shot(window->grabWindow(), "catalog_fifo_refused.png");
    }
    // The store thread answers still: a save sent now is read back.
    vantrel_core::edit::Edit edit;
    edit.develop.exposure = 0.5f;
    ASSERT_TRUE(vantrel_store::save_edit(cell->borrow()->store->clone(), photo, edit));
    EXPECT_EQ(stored_exposure(photo), 0.5f);
}

}  // namespace
}  // namespace vantrel
