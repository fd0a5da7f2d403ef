// Under Xvfb, in process: vantrel's window with a real photo open and user presets written by the
// preset writer. The presets picker opens its list, hovering a row previews the preset on the
// canvas (and moving to the next row never shows the photo without one), a click applies it and
// closes the list, the star makes a favourite that is in the settings file, "Save…" opens the
// save dialog, "Import…" imports a preset file through a fake desktop portal on a bus of our own,
// and the folder button creates the presets folder and hands it to a fake xdg-open.
#include <vulkan/vulkan.h>

#include "app/editor/load/open_photo.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "core/look/presets.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/grab_when.hpp"
#include "ui/xvfb/portal_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using tests::find_item;
using tests::keep_shot;
using namespace std::chrono_literals;
using tests::difference;
using tests::loaded;
namespace look = vantrel_core::look;

const auto* const bus_first = testing::AddGlobalTestEnvironment(new tests::BusFirst);

class XvfbPresets : public testing::Test {
protected:
    void SetUp() override {
        portal = std::make_unique<test_support::FakePortal>();
        ASSERT_TRUE(portal->registered());
        ::setenv("HOME", root.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
        // A fake xdg-open first on the PATH writes down what it was asked to show.
        fs::create_directories(root.path() / "bin");
        const fs::path opener = root.path() / "bin" / "xdg-open";
        test_support::write_bytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + (root.path() / "opened.txt").string() + "'\n");
        ::chmod(opener.c_str(), 0755);
        ::setenv("PATH", (root.path().string() + "/bin:" + std::getenv("PATH")).c_str(), 1);
        photo = root.path() / "landscape.jpg";
        ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 900 600 >/dev/null").c_str()), 0);
    }
    void TearDown() override {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }

    ui::globals::PresetsState& presets() { return ui::globals::UiGlobals::of(engine).get<ui::globals::PresetsState>(); }
    QQuickItem* named(const char* name) { return find_item(window->contentItem(), QString::fromUtf8(name)); }
    QQuickItem* picker() { return loaded(named("presets_bar")); }
    QQuickItem* card() { return named("presets_card"); }
    QPoint centre_of(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre_of(item));
    }
    // The list's row showing `name`, scrolled into view.
    QQuickItem* row_named(const QString& name) {
        const QVariantList rows = presets().presets()->rows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].toMap().value("name").toString() != name) continue;
            QQuickItem* row = named(QStringLiteral("preset_row_%1").arg(i).toUtf8().constData());
            QQuickItem* list = named("presets_list");
            if (!row || !list) return nullptr;
            const double top = list->property("contentY").toDouble();
            if (row->y() < top || row->y() + 30 > top + list->height())
                list->setProperty("contentY", std::min(row->y(), list->property("contentHeight").toDouble() - list->height()));
            QTest::qWait(50);
            return row;
        }
        return nullptr;
    }
    void open_list() {
        click(picker());
        ASSERT_TRUE(test_support::spin_until([&] { return card() != nullptr; }, 10s)) << "the presets list";
        QTest::qWait(200);
    }
    QRect canvas_area() {
        QQuickItem* canvas = named("viewport_element");
        return canvas ? canvas->mapRectToScene(QRectF(0, 0, canvas->width(), canvas->height())).toRect().adjusted(40, 40, -40, -40)
                      : QRect();
    }

    test_support::TempFolder root;
    fs::path photo;
    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<editor::EditorCell> cell;
    std::unique_ptr<test_support::FakePortal> portal;
};

TEST_F(XvfbPresets, PickPreviewApplyFavouriteSaveImportAndFolder) {
    auto& s = shared();
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    window.reset(*made);
    auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    // Alive before the editor starts: its catalog thread may hand over its start report at once.
    editor::shared::set_event_loop_alive(true);
    editor::setup(*window, gpu, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
    cell = editor::current_editor();
    window->resize(1360, 860);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
    window->set_editor_showing(true);
    editor::load::open_photo(cell, photo, std::nullopt, std::nullopt);
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        return window->photo_state() == 3 && e->open && !e->develop_timer;
    }, 60s));
    ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 30s));
    ASSERT_TRUE(test_support::spin_until([&] { return picker() && picker()->property("active").toBool(); }, 10s));
    EXPECT_EQ(loaded(named("presets_bar"))->property("chosen").toMap().value("name").toString(), "None");

    // The folder button makes the presets folder and hands it to the desktop.
    const fs::path folder = root.path() / "config" / "vantrel" / "Presets";
    ASSERT_FALSE(fs::exists(folder));
    open_list();
    keep_shot(window->grabWindow(), "presets_list_empty.png");
    click(loaded(named("folder_button")));
    ASSERT_TRUE(test_support::spin_until([&] { return fs::exists(root.path() / "opened.txt"); }, 10s));
    EXPECT_TRUE(fs::is_directory(folder));
    ASSERT_TRUE(test_support::spin_until([&] { return test_support::read_bytes(root.path() / "opened.txt") == folder.string() + "\n"; }, 5s))
        << test_support::read_bytes(root.path() / "opened.txt");
    EXPECT_EQ(card(), nullptr) << "the list closed first";

    // User presets written by the preset writer; the next opening reads them.
    {
        look::presets::PresetList list;
        look::DevelopParameters bright;
        bright.exposure = 2.0f;
        ASSERT_TRUE(look::presets::save_user_preset(list, folder, look::Preset::make("Bright", std::nullopt, bright)));
        look::DevelopParameters dark;
        dark.exposure = -2.0f;
        ASSERT_TRUE(look::presets::save_user_preset(list, folder, look::Preset::make("Dark", std::nullopt, dark)));
        look::DevelopParameters near;
        near.exposure = 1.9f;
        ASSERT_TRUE(look::presets::save_user_preset(list, folder, look::Preset::make("Bright too", std::nullopt, near)));
        for (int i = 0; i < 12; ++i) {
            look::DevelopParameters p;
            p.exposure = 0.1f * static_cast<float>(i);
            ASSERT_TRUE(look::presets::save_user_preset(list, folder, look::Preset::make("Step " + std::to_string(10 + i), std::nullopt, p)));
        }
    }
    open_list();
    ASSERT_NE(row_named("Bright"), nullptr) << "the list was read again on opening";
    const QRect area = canvas_area();
    ASSERT_FALSE(area.isEmpty());
    const QImage plain = window->grabWindow();
    keep_shot(plain, "presets_list_open.png");

    // Hovering previews the preset on the canvas.
    QTest::mouseMove(window.get(), centre_of(row_named("Bright")));
    ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->preset_preview.has_value(); }, 5s));
    const QImage previewed = tests::grab_when(*window, [&](const QImage& shot) { return difference(shot, plain, area) > 20; });
    EXPECT_GT(difference(previewed, plain, area), 20) << "the canvas shows the preset";
    keep_shot(previewed, "presets_hover_preview.png");

    // Across to the next row: the preview never lapses on the way.
    const QPoint from = centre_of(row_named("Bright"));
    const QPoint to = centre_of(row_named("Bright too"));
    bool lapsed = false;
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window.get(), from + (to - from) * step / 10);
        QTest::qWait(20);
        lapsed = lapsed || !cell->borrow()->preset_preview.has_value();
    }
    for (int i = 0; i < 15; ++i) {
        QTest::qWait(20);
        lapsed = lapsed || !cell->borrow()->preset_preview.has_value();
    }
    EXPECT_FALSE(lapsed) << "moving between rows showed the photo without a preset";

    // A click applies the preset, ends the preview and closes the list.
    click(row_named("Bright"));
    ASSERT_TRUE(test_support::spin_until([&] { return card() == nullptr; }, 5s));
    {
        auto e = cell->borrow();
        ASSERT_TRUE(e->edit.preset.has_value());
        EXPECT_EQ(*e->edit.preset, "Bright");
        EXPECT_FALSE(e->preset_preview.has_value());
    }
    ASSERT_TRUE(test_support::spin_until([&] {
        return picker()->property("chosen").toMap().value("name").toString() == "Bright";
    }, 5s));
    keep_shot(tests::grab_when(*window, [&](const QImage& shot) { return difference(shot, plain, area) > 20; }),
              "presets_applied.png");

    // The star makes "Dark" a favourite; the settings file has it and the list stays open.
    open_list();
    QQuickItem* dark = row_named("Dark");
    ASSERT_NE(dark, nullptr);
    QTest::mouseMove(window.get(), centre_of(dark));
    QTest::qWait(100);
    click(loaded(find_item(dark, "favourite_slot")));
    const fs::path settings_file = root.path() / "config" / "vantrel" / "settings.json";
    ASSERT_TRUE(test_support::spin_until([&] { return test_support::read_bytes(settings_file).find("\"Dark\"") != std::string::npos; }, 5s))
        << test_support::read_bytes(settings_file);
    EXPECT_NE(card(), nullptr);
    EXPECT_EQ(presets().presets()->rows().value(1).toMap().value("name").toString(), "FAVES");
    // The open list shows the rows as they are now.
    ASSERT_TRUE(test_support::spin_until([&] {
        QQuickItem* second = named("preset_row_2");
        return second && second->property("item").toMap().value("name").toString() == "Dark";
    }, 5s));

    // Off the list, the preview ends.
    QTest::mouseMove(window.get(), QPoint(600, 400));
    ASSERT_TRUE(test_support::spin_until([&] { return !cell->borrow()->preset_preview.has_value(); }, 5s));

    // Scrolled into the user presets, their heading stays over the list.
    QQuickItem* list = named("presets_list");
    ASSERT_NE(list, nullptr);
    list->setProperty("contentY", 200);
    ASSERT_TRUE(test_support::spin_until([&] { return loaded(named("sticky_heading")) != nullptr; }, 5s));
    EXPECT_EQ(find_item(loaded(named("sticky_heading")), "heading_text")->property("text").toString(), "USER");
    keep_shot(tests::grab_when(*window, [](const QImage&) { return true; }), "presets_sticky_heading.png");

    // "Save…" closes the list and opens the save dialog.
    click(loaded(named("save_button")) ? loaded(named("save_button")) : named("save_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return presets().save_dialog_open(); }, 5s));
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(presets().save_name().toStdString(), "Bright");
    keep_shot(tests::grab_when(*window, [](const QImage&) { return true; }), "presets_save_dialog.png");
    presets().set_save_dialog_open(false);
    QTest::qWait(200);

    // "Import…" asks the portal for a preset file and imports the one chosen.
    const fs::path elsewhere = root.path() / "elsewhere";
    {
        look::presets::PresetList list_elsewhere;
        look::DevelopParameters p;
        p.contrast = 1.4f;
        ASSERT_TRUE(look::presets::save_user_preset(list_elsewhere, elsewhere, look::Preset::make("Imported look", std::nullopt, p)));
    }
    fs::path chosen;
    for (const auto& entry : fs::directory_iterator(elsewhere)) chosen = entry.path();
    open_list();
    click(loaded(named("import_button")));
    ASSERT_TRUE(test_support::spin_until([&] { return portal->calls.size() == 1; }, 10s));
    EXPECT_EQ(portal->calls[0].method.toStdString(), "OpenFile");
    EXPECT_EQ(portal->calls[0].title.toStdString(), "Import preset");
    EXPECT_EQ(card(), nullptr);
    portal->respond(0, 0, {QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(chosen.string())).toEncoded())});
    ASSERT_TRUE(test_support::spin_until([&] {
        return window->status_text() == QStringLiteral("Imported preset \"Imported look\"");
    }, 10s)) << window->status_text().toStdString();
    open_list();
    EXPECT_NE(row_named("Imported look"), nullptr);
    EXPECT_TRUE(fs::exists(folder / chosen.filename()));
    QTest::mouseMove(window.get(), QPoint(600, 400));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    ASSERT_TRUE(test_support::spin_until([&] { return card() == nullptr; }, 5s)) << "a click outside closes the list";
}

// The crop shortcut pressed while a row is hovered takes the picker, and its list, away under the
// pointer: the preview ends with it, so the canvas shows the photo as its edit has it.
TEST_F(XvfbPresets, AListTakenAwayUnderThePointerEndsItsPreview) {
    auto& s = shared();
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    window.reset(*made);
    {
        look::presets::PresetList list;
        look::DevelopParameters bright;
        bright.exposure = 2.0f;
        ASSERT_TRUE(look::presets::save_user_preset(list, root.path() / "config" / "vantrel" / "Presets",
                                                    look::Preset::make("Bright", std::nullopt, bright)));
    }
    auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    // Alive before the editor starts: its catalog thread may hand over its start report at once.
    editor::shared::set_event_loop_alive(true);
    editor::setup(*window, gpu, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
    cell = editor::current_editor();
    window->resize(1360, 860);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
    window->set_editor_showing(true);
    editor::load::open_photo(cell, photo, std::nullopt, std::nullopt);
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        return window->photo_state() == 3 && e->open && !e->develop_timer;
    }, 60s));
    ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 30s));
    ASSERT_TRUE(test_support::spin_until([&] { return picker() && picker()->property("active").toBool(); }, 10s));

    open_list();
    ASSERT_NE(row_named("Bright"), nullptr);
    QTest::mouseMove(window.get(), centre_of(row_named("Bright")));
    ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->preset_preview.has_value(); }, 5s));

    // Keys stop at the open list: the crop tool opens as the Photo menu opens it, and the picker
    // goes with the loop's deferred deletions.
    ui::globals::UiGlobals::of(*window).get<ui::globals::CropState>().open_tool();
    QTest::qWait(200);
    ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->crop_tool.has_value(); }, 5s)) << "the crop tool opened";
    ASSERT_TRUE(test_support::spin_until([&] { return card() == nullptr; }, 5s)) << "the list went with the picker";
    EXPECT_TRUE(test_support::spin_until([&] { return !cell->borrow()->preset_preview.has_value(); }, 5s))
        << "the preview outlived its list";
    EXPECT_NE(cell->borrow()->edit.preset.value_or(""), "Bright") << "hovering applies nothing";
    keep_shot(tests::grab_when(*window, [](const QImage&) { return true; }), "presets_list_gone_under_pointer.png");
}

}  // namespace
}  // namespace vantrel
