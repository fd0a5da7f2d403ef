// Under Xvfb, in process: vantrel's window with its editor on the shared device. A folder of
// photos exported from the library shows them as tiles in the shape of the images to be written,
// and "Leave out of this export" drops one through the editor's own handler; one open photo shows
// the large preview with the watermark, where a click places it. The export dialog's own slots
// host the pictures when it has them; otherwise the test hosts them over the window.
#include <vulkan/vulkan.h>

#include "app/editor/load/open_photo.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/tooltip_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/find_item.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

using tests::item_below;
using tests::scene_rect;

QQuickItem* item_named(ui::MainWindowRoot& window, const char* name) {
    return item_below(window.contentItem(), QString::fromUtf8(name));
}

void keep_shot(ui::MainWindowRoot& window, const char* name) {
    EXPECT_TRUE(window.grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}

void make_photo(const std::filesystem::path& path, int width, int height) {
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + path.string() + " " + std::to_string(width) + " " +
                           std::to_string(height) + " >/dev/null").c_str()),
              0);
}

class XvfbExportPhotos : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = shared();
        ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        ::setenv("HOME", folder.path().c_str(), 1);
        engine = std::make_unique<QQmlEngine>();
        auto made = window::create_main_window(*engine, false);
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
    }
    void TearDown() override {
        hosted.reset();
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
        window.reset();
        engine.reset();
    }

    ui::globals::DialogsState& dialogs() { return ui::globals::UiGlobals::of(*engine).get<ui::globals::DialogsState>(); }
    ui::globals::SettingsState& options() { return ui::globals::UiGlobals::of(*engine).get<ui::globals::SettingsState>(); }

    // The picture component the export dialog shows in `slot`; hosted by the test over the
    // window's middle when the dialog has no such slot.
    QQuickItem* picture_in(const char* slot, const char* component, QRectF area) {
        if (auto* loader = item_named(*window, slot)) {
            EXPECT_TRUE(test_support::spin_until([&] { return loader->property("item").value<QQuickItem*>() != nullptr; }));
            return loader->property("item").value<QQuickItem*>();
        }
        QQmlComponent made(engine.get());
        made.setData(QByteArray("import QtQuick\nimport Vantrel.Export\nRectangle { color: \"#1a1a17\"; ") + component +
                         " { objectName: \"hosted\"; x: 24; y: 24; width: parent.width - 48; height: parent.height - 48 } }",
                     QUrl());
        auto* frame = qobject_cast<QQuickItem*>(made.create());
        EXPECT_TRUE(frame) << made.errorString().toStdString();
        if (!frame) return nullptr;
        hosted.reset(frame);
        // Over the dialogs, under the tooltips, as the dialog's own slot would be.
        auto* tooltips = item_named(*window, "tooltip_layer");
        EXPECT_NE(tooltips, nullptr);
        frame->setParentItem(tooltips ? tooltips->parentItem() : window->contentItem());
        if (tooltips) frame->stackBefore(tooltips);
        frame->setPosition(area.topLeft() - (tooltips ? tooltips->parentItem()->mapToScene(QPointF(0, 0)) : QPointF(0, 0)));
        frame->setSize(area.size());
        return item_below(frame, QStringLiteral("hosted"));
    }

    test_support::TempFolder folder;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<editor::EditorCell> cell;
    std::unique_ptr<QQuickItem> hosted;
};

TEST_F(XvfbExportPhotos, SeveralPhotosShowAsTilesAndOneCanBeLeftOut) {
    const auto photos = folder.path() / "photos";
    std::filesystem::create_directories(photos);
    make_photo(photos / "DSC_0001.jpg", 600, 400);
    make_photo(photos / "DSC_0002.jpg", 400, 600);
    make_photo(photos / "DSC_0003.jpg", 600, 400);
    make_photo(photos / "DSC_0004.jpg", 640, 360);

    editor::navigation::open_folder(cell, photos, std::nullopt);
    // Every photo listed with its thumbnail.
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        if (!e->library || e->library->photos.size() != 4 || e->library->thumbnail_slots.size() != 4) return false;
        for (const auto& slot : e->library->thumbnail_slots)
            if (!slot.image || slot.image->isNull()) return false;
        return true;
    }, 90s));
    {
        auto e = cell->borrow_mut();
        e->library->selected.assign(e->library->photos.size(), true);
    }
    window->export_();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
    ASSERT_EQ(dialogs().export_photo_count(), 4);
    ASSERT_EQ(dialogs().export_photos()->count(), 4);

    auto* list = picture_in("photo_list_slot", "ExportPhotoList", QRectF(240, 120, 620, 560));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(test_support::spin_until([&] { return item_below(list, "tile_3") != nullptr; }));
    // Each tile's preview shows once its picture is made on a job thread.
    test_support::spin_until([&] {
        for (int i = 0; i < 4; ++i) {
            auto* preview = item_below(item_below(list, QStringLiteral("tile_%1").arg(i)), "preview");
            if (!preview || !preview->property("active").toBool()) return false;
        }
        return true;
    }, 10s);
    // The portrait photo's tile is taller than wide; the others are wider than tall.
    for (int i = 0; i < 4; ++i) {
        auto* tile = item_below(list, QStringLiteral("tile_%1").arg(i));
        ASSERT_NE(tile, nullptr);
        auto* preview = item_below(tile, "preview");
        ASSERT_TRUE(preview && preview->property("active").toBool()) << i;
        const QString name = item_below(tile, "name")->property("text").toString();
        if (name == "DSC_0002.jpg") EXPECT_LT(preview->width(), preview->height()) << i;
        else EXPECT_GT(preview->width(), preview->height()) << name.toStdString();
    }

    // An exact size with open proportions draws every tile in that shape.
    options().set_export_resize(true);
    options().set_export_keep_proportions(false);
    options().set_export_long_edge(1000);
    options().set_export_exact_height(1000);
    QTest::qWait(100);
    for (int i = 0; i < 4; ++i) {
        auto* preview = item_below(item_below(list, QStringLiteral("tile_%1").arg(i)), "preview");
        EXPECT_DOUBLE_EQ(preview->width(), preview->height()) << i;
    }
    options().set_export_resize(false);
    options().set_export_keep_proportions(true);

    // Leave the second photo out: hover its tile, then click its round button.
    auto* second = item_below(list, "tile_1");
    const QString left_out = item_below(second, "name")->property("text").toString();
    QTest::mouseMove(window.get(), scene_rect(second).center().toPoint());
    ASSERT_TRUE(test_support::spin_until([&] { return item_below(second, "remove_slot")->property("item").value<QQuickItem*>(); }));
    auto* button = item_below(second, "remove_slot")->property("item").value<QQuickItem*>();
    QTest::mouseMove(window.get(), scene_rect(button).center().toPoint());
    auto& tooltip = ui::globals::UiGlobals::of(*engine).get<ui::globals::TooltipState>();
    ASSERT_TRUE(test_support::spin_until([&] { return tooltip.visible(); }, 5s));
    EXPECT_EQ(tooltip.text().toStdString(), "Leave out of this export");
    QTest::qWait(200);
    keep_shot(*window, "export_photo_tiles.png");
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, scene_rect(button).center().toPoint());
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_photo_count() == 3; }));
    EXPECT_EQ(dialogs().export_photos()->count(), 3);
    {
        auto e = cell->borrow();
        ASSERT_EQ(e->export_list.size(), 3u);
        for (const auto& path : e->export_list) EXPECT_NE(path.filename().string(), left_out.toStdString());
    }
    QTest::qWait(300);
    keep_shot(*window, "export_photo_tiles_after.png");
}

TEST_F(XvfbExportPhotos, OnePhotoShowsLargeAndAClickPlacesTheWatermark) {
    const auto photo = folder.path() / "landscape.jpg";
    make_photo(photo, 900, 600);
    window->set_editor_showing(true);
    editor::load::open_photo(cell, photo, std::nullopt, std::nullopt);
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        return window->photo_state() == 3 && e->open && !e->develop_timer;
    }, 60s));
    ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }));

    options().set_watermark_kind(1);
    options().set_watermark_text(QStringLiteral("VANTREL"));
    options().set_watermark_size(12);
    options().set_watermark_opacity(100);
    options().set_watermark_anchor(8);
    window->export_();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
    // Rendered to fit 1600 px, never above the photo's own size; it comes from the render worker.
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().export_preview().isNull(); }, 30s));
    EXPECT_EQ(dialogs().export_preview().size(), QSize(900, 600));
    // The dialog's opening draws the watermark the options describe.
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().watermark_image().isNull(); }, 30s));
    EXPECT_FALSE(dialogs().watermark_is_graphic());
    EXPECT_NEAR(dialogs().watermark_aspect(),
                static_cast<double>(dialogs().watermark_image().width()) / dialogs().watermark_image().height(), 0.05);

    auto* large = picture_in("preview_slot", "ExportPhotoPreview", QRectF(240, 120, 660, 480));
    ASSERT_NE(large, nullptr);
    auto* preview = item_below(large, "preview");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(test_support::spin_until([&] { return preview->width() > 0; }));
    EXPECT_NEAR(preview->width() / preview->height(), 1.5, 0.01);
    auto* mark = item_below(preview, "watermark");
    ASSERT_TRUE(mark && mark->property("active").toBool());
    // Bottom right at first.
    EXPECT_GT(mark->x() + mark->width() / 2, preview->width() / 2);
    EXPECT_GT(mark->y() + mark->height() / 2, preview->height() / 2);

    // Hover shows the thirds; a click in the top-left third puts the watermark there.
    const QRectF area = scene_rect(preview);
    QTest::mouseMove(window.get(), (area.topLeft() + QPointF(area.width() / 6, area.height() / 6)).toPoint());
    ASSERT_TRUE(test_support::spin_until([&] { return item_below(preview, "thirds_grid")->property("active").toBool(); }));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                      (area.topLeft() + QPointF(area.width() / 6, area.height() / 6)).toPoint());
    EXPECT_EQ(options().watermark_anchor(), 0);
    test_support::spin_until([&] { return mark->x() + mark->width() / 2 < preview->width() / 2; }, 2s);
    EXPECT_LT(mark->x() + mark->width() / 2, preview->width() / 2);
    EXPECT_LT(mark->y() + mark->height() / 2, preview->height() / 2);
    keep_shot(*window, "export_photo_preview.png");
}

}  // namespace
}  // namespace vantrel
