// Under Xvfb, in process: the export window over a real photo, its WATERMARK section set up with
// real clicks (a text with a font from the system's list, then a graphic), the anchor placed on
// the grid, and the exported JPEG carrying the watermark where the grid put it.
#include <vulkan/vulkan.h>

#include "app/editor/answering_platform.hpp"
#include "app/editor/export_dialog/dialog.hpp"
#include "app/editor/exporting/export_open_photo.hpp"
#include "app/editor/load/open_photo.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/shared_gpu.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QImage>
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
using tests::item_named;

// A null loader gives null, as does a loader that has made nothing yet, so a lookup that fails can
// be passed straight in and polled until the item exists.
QQuickItem* loaded(QQuickItem* loader) {
    return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
}

// The item's rectangle in the window.
QRectF scene_rect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// Scrolls the options column so that the item shows, then clicks its centre.
void click(ui::MainWindowRoot& window, QQuickItem* item) {
    // An ASSERT here ends only this helper, so the calling test runs on after a missing item, with
    // the failure recorded.
    ASSERT_NE(item, nullptr);
    auto* scroller = item_named(window, "options_scroller");
    ASSERT_NE(scroller, nullptr);
    const QRectF view = scene_rect(scroller);
    QRectF r = scene_rect(item);
    // An item wholly inside the visible part of the column is clicked where it stands; one that
    // sticks out at either end is scrolled first, since a click outside the view would miss it.
    if (r.bottom() > view.bottom() || r.top() < view.top()) {
        // Moves the item's centre onto the view's centre: with contentY 0, the view centred at 300
        // and the item at 700, y becomes 400.
        const double y = scroller->property("contentY").toDouble() + (r.center().y() - view.center().y());
        // The outer max keeps the position at 0 when the content is shorter than the view, where
        // contentHeight minus the view's height is negative.
        const double top = std::max(0.0, std::min(y, scroller->property("contentHeight").toDouble() - view.height()));
        scroller->setProperty("contentY", top);
        QTest::qWait(50);
        // The scroll moved the item, so the rectangle measured before it no longer says where to
        // click.
        r = scene_rect(item);
    }
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, r.center().toPoint());
    QTest::qWait(80);
}

// The mean brightness difference between two images over a rectangle.
double difference(const QImage& a, const QImage& b, const QRect& area) {
    // Both images must cover the area, which is why the test asserts their 600 × 400 size before
    // comparing.
    double sum = 0;
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=; a
    // 120 × 80 area visits 9600 pixels.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            ++n;
        }
    // Three channels per pixel were summed, so the result lies between 0 (equal) and 255 (black
    // against white); an empty area gives 0 instead of dividing by zero.
    return n ? sum / (3.0 * n) : 0;
}

// A 64 × 64 opaque red PNG.
std::filesystem::path write_graphic(const std::filesystem::path& folder) {
    QImage red(64, 64, QImage::Format_RGBA8888);
    red.fill(QColor(255, 0, 0));
    // The name is checked again later, both as the chosen option and as the file in the Watermarks
    // folder, so it must change in all those places together.
    const auto path = folder / "red mark.png";
    red.save(QString::fromStdString(path.string()));
    return path;
}

// One photo is exported three times: without a watermark, with text at the top left and with a
// graphic at the bottom right. The last two are compared with the first, and options set for the
// text stay in force for the graphic.
TEST(XvfbWatermark, TheSectionSetsUpTheWatermarkThatTheExportDraws) {
    auto& s = shared();
    // The environment points into this folder before the window and the editor are made, so that
    // the settings and the copied graphic land under config/vantrel here, where the checks below
    // look for them.
    test_support::TempFolder folder;
    ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    ::setenv("HOME", folder.path().c_str(), 1);
    const auto photo = folder.path() / "landscape.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 600 400 >/dev/null").c_str()), 0);

    QQmlEngine engine;
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    // Declared after the engine, so it is destroyed before the engine it was made with.
    std::unique_ptr<ui::MainWindowRoot> window(*made);
    auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    // Alive before the editor starts: its catalog thread may hand over its start report at once.
    editor::shared::set_event_loop_alive(true);
    editor::setup(*window, gpu, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
    auto cell = editor::current_editor();
    window->resize(1280, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
    auto& globals = ui::globals::UiGlobals::of(engine);
    auto& dialogs = globals.get<ui::globals::DialogsState>();
    auto& options = globals.get<ui::globals::SettingsState>();
    EXPECT_TRUE(options.can_choose_files());

    window->set_editor_showing(true);
    editor::load::open_photo(cell, photo, std::nullopt, std::nullopt);
    // All of these must hold in the same poll: the photo is shown, the editor holds it open, and
    // no develop timer is still set.
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        return window->photo_state() == 3 && e->open && !e->develop_timer;
    }));
    ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }));

    editor_test::AnsweringPlatform platform;
    // Exports through the editor's own call, not the dialog's button. The answer for the file
    // chooser has to be in place before start_export asks for it.
    const auto export_to = [&](const char* name) {
        options.export_options_changed();
        platform.answer = folder.path() / name;
        // An earlier export leaves a text that also starts with "Exported ", so without this
        // comparison the second and third waits could end before their files are written.
        const QString before = window->status_text();
        editor::exporting::start_export(cell, platform);
        // The lambda returns an image, so ASSERT cannot be used. After a timeout the file may not
        // load, and the null image then fails the size check that follows each call.
        EXPECT_TRUE(test_support::spin_until(
            [&] { return window->status_text().startsWith("Exported ") && window->status_text() != before; }, 60s))
            << dialogs.notice_text().toStdString();
        return QImage(QString::fromStdString((folder.path() / name).string())).convertToFormat(QImage::Format_RGB888);
    };
    // The reference goes through the same export as the others, so JPEG losses are in both sides
    // of each comparison and the limit of 2 below only has to absorb small differences.
    const QImage plain = export_to("plain.jpg");
    ASSERT_EQ(plain.size(), QSize(600, 400));

    window->export_();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.export_dialog_open(); }, 10s));
    // The open flag alone doesn't prove that the section's loader has made its content, so that is
    // awaited separately.
    ASSERT_TRUE(test_support::spin_until([&] { return loaded(item_named(*window, "watermark_slot")) != nullptr; }, 10s));
    QTest::qWait(300);
    auto* body = loaded(item_named(*window, "watermark_slot"));
    ASSERT_NE(body, nullptr);
    // None: the kind choice alone.
    EXPECT_EQ(body->height(), 28);

    // Text.
    click(*window, item_below(item_below(body, "kind_choice"), "segment_1"));
    EXPECT_EQ(options.watermark_kind(), 1);
    auto* text = loaded(item_below(body, "text_slot"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(loaded(item_below(body, "placement_slot")), nullptr);
    // The click gives the field the keyboard focus; the keys below are sent to the window and
    // reach whichever item has it.
    click(*window, item_below(item_below(text, "text_field"), "input"));
    for (char c : std::string("VANTREL")) QTest::keyClick(window.get(), c);
    // The result is left unused because the next line checks the same text and prints what was
    // there instead.
    test_support::spin_until([&] { return options.watermark_text() == QStringLiteral("VANTREL"); }, 2s);
    EXPECT_EQ(options.watermark_text(), "VANTREL");

    // The font list fills from the system's fonts on a job thread.
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.font_choices()->count() > 1; }, 30s));
    // The wait asks for more than one font because the second, fonts[1], is the one picked; this
    // list also supplies the expected family names.
    const QVariantList fonts = dialogs.font_choices()->rows();
    auto* font_button = item_below(text, "font_button");
    click(*window, font_button);
    auto* popup = text->property("open_popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    // A popup's opened property turns true once it is fully open, so the geometry measured below
    // is no longer moving.
    ASSERT_TRUE(test_support::spin_until([&] { return popup->property("opened").toBool(); }, 5s));
    auto* frame = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(frame, nullptr);
    // By structure: the list hangs 34 px under the button's top, as wide as the button, at most
    // 320 px high, one row per font.
    const QRectF button_rect = scene_rect(font_button), list_rect = scene_rect(frame);
    EXPECT_DOUBLE_EQ(list_rect.left(), button_rect.left());
    EXPECT_DOUBLE_EQ(list_rect.top(), button_rect.top() + 34);
    EXPECT_DOUBLE_EQ(list_rect.width(), button_rect.width());
    // Each row takes 30 px and the frame adds 4 px above and below: 10 fonts give 308 px, while 11
    // would give 338 and stop at 320.
    EXPECT_DOUBLE_EQ(list_rect.height(), std::min(30.0 * fonts.size() + 8, 320.0));
    auto* row1 = item_below(frame, "row_1");
    ASSERT_NE(row1, nullptr);
    EXPECT_DOUBLE_EQ(scene_rect(row1).top(), list_rect.top() + 4 + 30);
    // Each row's label is drawn in the font it names, checked here for the second row.
    EXPECT_EQ(item_below(row1, "label")->property("font").value<QFont>().family(), fonts[1].toString());
    // The pointer rests on the row while the picture is taken.
    QTest::mouseMove(window.get(), scene_rect(row1).center().toPoint());
    QTest::qWait(300);
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/watermark_font_list.png")));
    click(*window, row1);
    EXPECT_EQ(dialogs.font_index(), 1);
    EXPECT_EQ(options.watermark_font(), fonts[1].toString());
    // Choosing a font also has to close the list, or it would lie over the controls clicked next.
    ASSERT_TRUE(test_support::spin_until([&] { return text->property("open_popup").value<QObject*>() == nullptr; }));

    // Large, opaque, at the top left.
    options.set_watermark_size(20);
    options.set_watermark_opacity(100);
    auto* placement = loaded(item_below(body, "placement_slot"));
    click(*window, item_below(placement, "anchor_cell_0"));
    EXPECT_EQ(options.watermark_anchor(), 0);
    QTest::qWait(300);
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/watermark_text.png")));

    dialogs.set_export_dialog_open(false);
    const QImage with_text = export_to("text.jpg");
    ASSERT_EQ(with_text.size(), QSize(600, 400));
    with_text.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/watermark_export_text.png"));
    // The white text stands out in the top-left corner (12 px inset, 80 px high) and nowhere near
    // the other corners.
    EXPECT_GT(difference(with_text, plain, QRect(12, 12, 120, 80)), 8);
    // Covers x 460 to 579 and y 300 to 379, where the graphic will sit later.
    EXPECT_LT(difference(with_text, plain, QRect(460, 300, 120, 80)), 2);
    // Loaded afresh from disk, so this proves that the choice was saved and not merely held by the
    // options object.
    EXPECT_EQ(settings::Settings::load_from(folder.path() / "config" / "vantrel").export_options.watermark.font,
              fonts[1].toString().toStdString());

    // Graphic: picked through the file dialog's continuation, then placed at the bottom right.
    window->export_();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.export_dialog_open(); }, 10s));
    ASSERT_TRUE(test_support::spin_until([&] { return loaded(item_named(*window, "watermark_slot")) != nullptr; }, 10s));
    QTest::qWait(300);
    // The dialog was closed in between, so the items are looked up again instead of using pointers
    // from its first opening.
    body = loaded(item_named(*window, "watermark_slot"));
    click(*window, item_below(item_below(body, "kind_choice"), "segment_2"));
    EXPECT_EQ(options.watermark_kind(), 2);
    auto* graphic_row = loaded(item_below(body, "graphic_slot"));
    ASSERT_NE(graphic_row, nullptr);
    EXPECT_EQ(item_below(graphic_row, "name_line")->property("text").toString(), "No graphic yet");
    EXPECT_NE(loaded(item_below(graphic_row, "choose_slot")), nullptr);
    platform.answer = write_graphic(folder.path());
    editor::export_dialog::choose_graphic(cell, platform);
    // The option holds the bare file name, not the path that was picked; the file itself is
    // expected as a copy in the settings folder.
    ASSERT_TRUE(test_support::spin_until([&] { return options.watermark_graphic() == "red mark.png"; }, 10s));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "config" / "vantrel" / "Watermarks" / "red mark.png"));
    placement = loaded(item_below(body, "placement_slot"));
    click(*window, item_below(placement, "anchor_cell_8"));
    EXPECT_EQ(options.watermark_anchor(), 8);
    QTest::qWait(300);
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/watermark_graphic.png")));

    dialogs.set_export_dialog_open(false);
    const QImage with_graphic = export_to("graphic.jpg");
    ASSERT_EQ(with_graphic.size(), QSize(600, 400));
    with_graphic.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/watermark_export_graphic.png"));
    // 20 % of the 400 px short side: an 80 px square, 12 px inside the bottom-right corner.
    const QColor centre = with_graphic.pixelColor(600 - 12 - 40, 400 - 12 - 40);
    EXPECT_GT(centre.red(), 220);
    EXPECT_LT(centre.green(), 40);
    EXPECT_LT(centre.blue(), 40);
    // The text's former corner matches the plain export again, so the graphic replaced the text.
    EXPECT_LT(difference(with_graphic, plain, QRect(12, 12, 120, 80)), 2);

    // The event loop is marked as gone before the editor's references are dropped, and the
    // validation messages are checked last so that those from this step count too.
    editor::shared::set_event_loop_alive(false);
    cell.reset();
    editor::set_current_editor(nullptr);
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
