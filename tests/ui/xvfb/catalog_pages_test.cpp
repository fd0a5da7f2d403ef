// Under Xvfb, in process: vantrel's window with its editor, a real catalog holding two edited
// photos and a downloaded colour-profile pack in a configuration folder of its own, and the
// desktop portal faked on a bus of our own. The settings window's Edits page shows the catalog
// and its buttons back it up, import a catalog's edits and, once confirmed, restore a backup; the
// Cloud page shows this desktop's state, and the Optional data page removes the profiles.
#include <vulkan/vulkan.h>

#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "app/editor/catalog_page/catalog_page.hpp"
#include "store/catalog/catalog.hpp"
#include "store/file_io.hpp"
#include "store/thread/edit_store.hpp"
#include "support/fake_portal.hpp"
#include "ui/xvfb/portal_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

using tests::find_item;
using tests::keep_shot;

const auto* const bus_first = testing::AddGlobalTestEnvironment(new tests::BusFirst);

class XvfbCatalogPages : public testing::Test {
protected:
    void SetUp() override {
        portal = std::make_unique<test_support::FakePortal>();
        ASSERT_TRUE(portal->registered());
        config = root.path() / "config";
        ::setenv("HOME", (root.path() / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        fs::create_directories(root.path() / "home");
        // Two photos' edits in the catalog, and two photos with only a rating or a flag, which
        // aren't edited; opening it takes its first backups.
        {
            auto catalog = vantrel_store::catalog::Catalog::open(config / "vantrel" / "Catalog");
            ASSERT_TRUE(catalog) << catalog.error().full();
            for (const auto& [name, edit] : {std::pair{"harbour.jpg", R"({"develop": {"exposure": 0.5}})"},
                                             std::pair{"meadow.jpg", R"({"develop": {"exposure": 0.5}, "rating": 2})"},
                                             std::pair{"dunes.jpg", R"({"rating": 4})"},
                                             std::pair{"pier.jpg", R"({"flag": "pick"})"}}) {
                const vantrel_store::catalog::Record record{std::string("print-") + name, name,
                                                            "/photos/" + std::string(name), 1700000000000, edit};
                ASSERT_TRUE(catalog->put(record));
            }
        }
        // A downloaded colour-profile pack.
        luts = config / "vantrel" / "LUTs" / "vendor" / "fujifilm";
        fs::create_directories(luts);
        test_support::write_bytes(luts / "classic.cube", "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
    }
    void TearDown() override {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }

    QQuickItem* item(QQuickItem* scope, const char* name) {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(test_support::spin_until([&] { return (found = find_item(scope, QString::fromUtf8(name))); }))
            << name;
        return found;
    }
    void click(QQuickItem* it) {
        ASSERT_TRUE(it);
        const QPointF centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    QString text_of(QQuickItem* scope, const char* name) {
        QQuickItem* found = item(scope, name);
        return found ? found->property("text").toString() : QString();
    }
    // The settings window's page list entry `page`; the page's body once it is there.
    QQuickItem* show_page(int page, const char* body) {
        click(item(window->contentItem(), ("page_entry_" + std::to_string(page)).c_str()));
        QQuickItem* found = item(window->contentItem(), body);
        QTest::qWait(300);  // hover colours settle
        return found;
    }
    void answer_next(const fs::path& answer, const char* title) { tests::answer_next(*portal, answer, title); }
    // A status line starting with `status` shown since the click, and no catalog job left.
    void wait_for_status(const std::string& status) {
        const auto shown = [&] {
            return std::any_of(statuses.begin(), statuses.end(), [&](const std::string& s) { return s.starts_with(status); });
        };
        ASSERT_TRUE(test_support::spin_until([&] {
            return shown() && !settings().catalog_backup_busy() && !settings().import_edits_busy();
        }, seconds(30))) << status << " / " << editor_state().status_text().toStdString();
        statuses.clear();
    }
    ui::globals::SettingsState& settings() { return ui::globals::UiGlobals::of(engine).get<ui::globals::SettingsState>(); }
    ui::globals::EditorState& editor_state() { return ui::globals::UiGlobals::of(engine).get<ui::globals::EditorState>(); }

    test_support::TempFolder root;
    fs::path config, luts;
    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<editor::EditorCell> cell;
    std::unique_ptr<test_support::FakePortal> portal;
    std::vector<std::string> statuses;
};

TEST_F(XvfbCatalogPages, EditsCloudAndOptionalDataPages) {
    auto& s = shared();
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    window.reset(*made);
    auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    // Alive before the editor starts: its catalog thread may hand over its start report at once.
    editor::shared::set_event_loop_alive(true);
    editor::setup(*window, gpu, settings::Settings::load(), editor::LaunchOptions::make(std::nullopt, false), false);
    cell = editor::current_editor();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
    QObject::connect(&editor_state(), &ui::globals::EditorState::status_text_changed,
                     [this] { statuses.push_back(editor_state().status_text().toStdString()); });

    // Opened as the menu opens it.
    settings().set_settings_open(true);
    ASSERT_TRUE(item(window->contentItem(), "settings_window"));

    // Optional data: the installed pack, then nothing once "Remove" has deleted it.
    QQuickItem* profiles = show_page(4, "optional_data_page");
    ASSERT_TRUE(profiles);
    QQuickItem* status_row = item(profiles, "status_row");
    EXPECT_TRUE(test_support::spin_until([&] { return text_of(status_row, "title") == "Installed: Fujifilm"; }))
        << text_of(status_row, "title").toStdString();
    EXPECT_TRUE(item(profiles, "remove_button")->isEnabled());
    keep_shot(window->grabWindow(), "settings_optional_data.png");
    click(item(profiles, "remove_button"));
    EXPECT_TRUE(test_support::spin_until([&] { return text_of(status_row, "title") == "None installed"; }, seconds(20)))
        << text_of(status_row, "title").toStdString();
    EXPECT_FALSE(fs::exists(luts));
    EXPECT_FALSE(item(profiles, "remove_button")->isEnabled());
    keep_shot(window->grabWindow(), "settings_optional_data_removed.png");

    // Cloud: this desktop finds no drive.
    QQuickItem* cloud = show_page(3, "cloud_page");
    ASSERT_TRUE(cloud);
    EXPECT_EQ(text_of(cloud, "no_drive_note").toStdString(), "Neither OneDrive nor iCloud Drive is set up on this computer.");
    EXPECT_FALSE(find_item(cloud, "backup_now_row"));
    EXPECT_FALSE(find_item(cloud, "cloud_restore_row"));
    keep_shot(window->grabWindow(), "settings_cloud.png");

    // Edits: the real catalog's two photos and its backups taken on opening.
    QQuickItem* edits = show_page(6, "edits_page");
    ASSERT_TRUE(edits);
    const auto summary = [&] { return text_of(edits, "summary").toStdString(); };
    EXPECT_TRUE(test_support::spin_until([&] { return summary().starts_with("2 edited photos · "); })) << summary();
    EXPECT_TRUE(summary().ends_with(" KB")) << summary();
    EXPECT_EQ(item(edits, "summary")->property("color").value<QColor>(), QColor("#eeece6"));
    EXPECT_EQ(text_of(edits, "backup_line").toStdString(), "Last backed up just now. Edits save automatically.");
    QQuickItem* back_up = item(edits, "back_up_button");
    EXPECT_EQ(back_up->property("text").toString().toStdString(), "Back up…");
    EXPECT_TRUE(back_up->isEnabled());
    keep_shot(window->grabWindow(), "settings_edits.png");

    // The ratings of 40 photos wait on a full disk: the page says they wait, and that they are
    // saved once the catalog can take them, not that they save as ever; once in, it says so again.
    {
        std::vector<std::string> photos;
        fs::create_directories(root.path() / "photos");
        for (int i = 0; i < 40; ++i) {
            photos.push_back((root.path() / "photos" / ("p" + std::to_string(i) + ".jpg")).string());
            test_support::write_bytes(photos.back(), "pixels " + std::to_string(i));
        }
        std::vector<vantrel_store::file_io::Fault> full;
        for (unsigned n = 1; n <= 5000; ++n) full.push_back({vantrel_store::file_io::Op::write, n, ENOSPC});
        const vantrel_store::file_io::FaultInjection disk_full(std::move(full));
        vantrel_store::catalog::Marks marks;
        marks.rating = 3;
        ASSERT_TRUE(vantrel_store::save_marks(*cell->borrow()->store, photos, marks));
        const auto waiting = [&] {
            editor::catalog_page::refresh(cell);
            QTest::qWait(200);
            return summary().ends_with(" · The ratings or flags of 40 photos wait to be saved and are in no backup yet");
        };
        EXPECT_TRUE(test_support::spin_until(waiting, seconds(20))) << summary();
        EXPECT_TRUE(summary().starts_with("2 edited photos · ")) << summary();
        EXPECT_TRUE(text_of(edits, "backup_line")
                        .endsWith(". They save automatically as soon as the catalog can take them."))
            << text_of(edits, "backup_line").toStdString();
        keep_shot(window->grabWindow(), "settings_edits_waiting.png");
    }
    // The failed save's notice, read.
    ui::globals::UiGlobals::of(engine).get<ui::globals::DialogsState>().set_notice_visible(false);
    ASSERT_TRUE(vantrel_store::flush(*cell->borrow()->store, 30));
    EXPECT_TRUE(test_support::spin_until(
        [&] {
            editor::catalog_page::refresh(cell);
            QTest::qWait(200);
            return summary().ends_with(" KB");
        },
        seconds(20)))
        << summary();
    EXPECT_TRUE(text_of(edits, "backup_line").endsWith(". Edits save automatically."))
        << text_of(edits, "backup_line").toStdString();

    // "Back up…": a copy where the save dialog says.
    const fs::path copy = root.path() / "backups" / "mine.vrlcatalog";
    fs::create_directories(copy.parent_path());
    statuses.clear();
    click(back_up);
    answer_next(copy, "Back up edits");
    wait_for_status("Edits backed up to " + copy.string());
    EXPECT_TRUE(fs::exists(copy));

    // "Catalog…": the copy's edits are those the catalog holds already.
    click(item(edits, "catalog_button"));
    answer_next(copy, "Import edits");
    wait_for_status("Nothing new to import");

    // "Restore…" asks first; "Choose backup…" restores from the copy.
    click(item(edits, "restore_button"));
    EXPECT_TRUE(settings().restore_confirming());
    QTest::qWait(300);
    keep_shot(window->grabWindow(), "settings_edits_restore.png");
    click(item(edits, "choose_button"));
    EXPECT_FALSE(settings().restore_confirming());
    answer_next(copy, "Restore edits from a backup");
    wait_for_status("Edits restored from the backup");
    EXPECT_TRUE(test_support::spin_until([&] { return summary().starts_with("2 edited photos · "); })) << summary();
    EXPECT_TRUE(item(edits, "restore_button")->isEnabled());
    QTest::qWait(300);
    keep_shot(window->grabWindow(), "settings_edits_restored.png");

    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
