// Under Xvfb, in process: the real window and editor over a JPEG whose camera wrote zeros for what
// it didn't know. File Info names the file's format and leaves the unknown values out; the spot
// list gives a spot's size with one decimal; the brush bar holds all its items, clear of the
// histogram.
#include <vulkan/vulkan.h>

#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/exif_photo.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using tests::item_named;
using tests::scene_rect;

// Runs the tests against a window that already shows a photo with prepared Exif values, then
// compares what the interface displays with what the file holds. Each test gets a fresh fixture:
// SetUp writes the JPEG, starts the editor and opens the photo, and the test body then acts
// through the globals or through mouse and key events. Results arrive over later turns of the
// event loop, so the tests poll for a state before they read items or measure them. TearDown takes
// the editor down again, even after a failed SetUp.
class XvfbPhotoTexts : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        const auto photo = folder.path() / "harbour.jpg";
        fixtures::Tiff tiff;
        const int main = tiff.add_ifd();
        const int exif = tiff.add_ifd();
        tiff.ascii(main, 0x010F, "TESTCAM");
        tiff.link(main, 0x8769, exif);
        // The numerator is zero and the denominator isn't, so this is a well-formed 0 s and not a
        // division by zero: the row has to be left out because of its value, not because it can't
        // be read.
        tiff.rationals(exif, 0x829A, {{0, 1000000}});  // exposure time
        tiff.rationals(exif, 0x829D, {{0, 1}});        // f-number
        tiff.shorts(exif, 0x8827, {0});                // ISO speed
        tiff.rationals(exif, 0x9204, {{0, 10}}, true);  // exposure compensation: 0 is a value
        // An ASSERT inside a helper returns from that helper alone. The wrapper makes SetUp stop
        // too, and googletest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(tests::write_tiff_photo(photo, 1200, 800, tiff));
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(open_photo(photo));
        // Opening goes on in the background; the tests start once the window names no activity any
        // more.
        ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 30s));
    }
    void TearDown() override {
        // The loop is marked as gone before the cell is released, while the window itself still
        // stands: it belongs to the base, which is destroyed after TearDown.
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }
};

TEST_F(XvfbPhotoTexts, FileInfoNamesTheFormatAndLeavesUnknownValuesOut) {
    auto& dialogs = globals().get<ui::globals::DialogsState>();
    dialogs.show_file_info();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.file_info_open(); }, 10s));
    std::map<std::string, std::string> rows;
    for (int i = 0; i < dialogs.file_info_rows()->count(); ++i) {
        const QVariantMap row = dialogs.file_info_rows()->at(i).toMap();
        // emplace keeps the first value if a label comes twice.
        rows.emplace(row.value("label").toString().toStdString(), row.value("value").toString().toStdString());
    }
    // A missing row fails here as an empty string, since operator[] inserts one. The absent labels
    // below are checked with count(), which inserts nothing.
    EXPECT_EQ(rows["Format"], "JPEG");
    EXPECT_EQ(rows["Make"], "TESTCAM");
    for (const char* unknown : {"Shutter speed", "Aperture", "ISO"}) EXPECT_EQ(rows.count(unknown), 0u) << unknown;
    EXPECT_EQ(rows.count("Exposure compensation"), 1u);
    QTest::qWait(300);
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/photo_texts_file_info.png")));
}

TEST_F(XvfbPhotoTexts, TheSpotListGivesTheSizeWithOneDecimal) {
    auto& heal = globals().get<ui::globals::HealState>();
    heal.open_tool();
    ASSERT_TRUE(test_support::spin_until([&] { return heal.tool_active(); }, 10s));
    QTest::qWait(300);
    QQuickItem* canvas = item_named(*window, "viewport_element");
    ASSERT_NE(canvas, nullptr);
    const QRectF area = scene_rect(canvas);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPointF(area.left() + 300, area.top() + 300).toPoint());
    ASSERT_TRUE(test_support::spin_until([&] { return heal.spots()->count() == 1; }, 10s));
    QQuickItem* size = nullptr;
    // The row's item can appear later than the entry in the model, so it has its own wait; the
    // predicate leaves the found item in `size`.
    ASSERT_TRUE(test_support::spin_until([&] { return (size = item_named(*window, "spot_size")) != nullptr; }, 10s));
    const QString text = size->property("text").toString();
    // One digit after a decimal point, then a space and the percent sign: "3.5 %" matches, while
    // "3 %", "3.52 %" and "3,5 %" don't.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d %$")).match(text).hasMatch()) << text.toStdString();
    QTest::qWait(300);
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/photo_texts_spot_list.png")));
}

TEST_F(XvfbPhotoTexts, TheBrushBarHoldsItsItemsClearOfTheHistogram) {
    QTest::keyClick(window.get(), Qt::Key_M);
    QQuickItem* tile = nullptr;
    // The item can exist while still hidden, and a click needs it on screen, so the wait asks for
    // both.
    ASSERT_TRUE(test_support::spin_until([&] { return (tile = item_named(*window, "brush_tile")) && tile->isVisible(); }, 10s));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, scene_rect(tile).center().toPoint());
    QQuickItem* clear = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] { return (clear = item_named(*window, "clear_button")) && clear->isVisible(); }, 10s));
    // Time for the bar's layout to come to rest, as the rectangles below are measured once and not
    // polled.
    QTest::qWait(400);
    const QRectF bar = scene_rect(item_named(*window, "brush_bar_frame"));
    for (const char* name : {"choice_place", "size_place", "hardness_place", "flow_place", "clear_button"}) {
        QQuickItem* item = item_named(*window, name);
        ASSERT_NE(item, nullptr) << name;
        // An item that touches the bar's edge from inside still counts as contained; one without
        // width or height doesn't, so a collapsed item fails as well.
        EXPECT_TRUE(bar.contains(scene_rect(item))) << name << " sticks out of the bar";
    }
    QQuickItem* histogram = item_named(*window, "histogram_frame");
    ASSERT_NE(histogram, nullptr);
    // Rectangles that only share an edge don't intersect: the bar may end exactly where the
    // histogram begins.
    EXPECT_FALSE(bar.intersects(scene_rect(histogram))) << "the bar lies over the histogram";
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/photo_texts_brush_bar.png")));
}

}  // namespace
}  // namespace vantrel
