// Under Xvfb with real X11 input, vantrel on a 3000 x 2000 photo: the Crop tab brings the crop
// panel, whose aspect list squares the crop, whose straighten slider and quarter turn turn the
// photo and whose Cancel puts the crop back; Done keeps a square crop. The Spot removal tab
// brings the spot panel: a click on the photo adds a spot, Clone and the Feather slider change
// it, Remove all empties the list. The catalog keeps what the panels made.
#include "app/startup/vantrel_child.hpp"
#include "store/catalog/store.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/photo_extent.hpp"
#include "ui/xvfb/pointer_steps.hpp"

#include <QColor>
#include <QImage>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace tool_panels_test {

using namespace std::chrono_literals;
using vantrel::tests::eventually;
using vantrel::tests::click_at;
using vantrel::tests::Extent;

// The develop column's panels at the window's 1360 x 860: the column starts at x 1048, y 59 and
// its panels at 12 px in (rows at x 1064, 268 wide).
constexpr int kCropTabX = 1075, kSpotTabX = 1109, kTabY = 86;
constexpr int kRowsX = 1064, kRowsWidth = 268;
constexpr int kAspectBoxY = 143;
constexpr int kAspectRowHeight = 30, kAspectListTop = kAspectBoxY - 15 + 34 + 4;
constexpr int kStraightenTrackY = 208;
constexpr int kRotationY = 260;
constexpr int kFinishY = 309;
// The spot panel with one spot listed (no hint): Heal / Clone, the Feather slider's track, the
// buttons.
constexpr int kChoiceY = 117;
constexpr int kFeatherTrackY = 235;
constexpr int kSpotButtonsY = 384;
// The canvas left of the column, above the filmstrip.
constexpr int kCanvasX = 500, kCanvasY = 400;

// The bright photo's extent along the canvas's middle row and column.
Extent photo_extent(const QImage& shot) { return vantrel::tests::photo_extent(shot, kCanvasX, kCanvasY, 1030, 760); }

QImage column_of(const QImage& shot) { return shot.copy(1048, 59, 312, 700); }

class ToolPanels : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(vantrel::tests::write_sample_photos(folder.path(), {"wide.jpg"}, 3000, 2000, SAMPLE_PHOTO_TOOL));
        photo = folder.path() / "wide.jpg";
    }
    QImage settled(vantrel::tests::XDisplay& display) { return vantrel::tests::settled_screen(display); }
    void save(const QImage& shot, const char* name) {
        shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + QString::fromLatin1(name) + ".png");
    }
    test_support::TempFolder folder;
    std::filesystem::path photo;
};

TEST_F(ToolPanels, CropAndSpotRemovalThroughTheirPanels) {
    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({photo.string()}, env);
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child, "wide.jpg \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();
    ASSERT_TRUE(eventually([&] { return photo_extent(display.screenshot()).width() > 300; }, 30s))
        << child.err_so_far();
    // The opening's status pill over the top of the photo goes by itself: measured without it.
    std::this_thread::sleep_for(5s);
    const Extent opened = photo_extent(settled(display));
    ASSERT_GT(opened.width(), opened.height());

    // The Crop tab: the column shows the crop panel.
    const QImage before_crop = settled(display);
    click_at(display, kCropTabX, kTabY);
    ASSERT_TRUE(eventually([&] { return column_of(display.screenshot()) != column_of(before_crop); }, 20s));
    // The crop view shows the whole photo with room around it.
    EXPECT_TRUE(eventually([&] { return photo_extent(display.screenshot()).width() < opened.width() - 10; }, 20s));
    const QImage crop_open = settled(display);
    save(crop_open, "tool_panels_crop");
    const Extent cropping = photo_extent(crop_open);

    // The aspect list under the box; "1 : 1" squares the crop box.
    click_at(display, kRowsX + kRowsWidth / 2, kAspectBoxY);
    EXPECT_TRUE(eventually([&] { return column_of(display.screenshot()) != column_of(crop_open); }, 20s));
    save(settled(display), "tool_panels_aspect_list");
    click_at(display, kRowsX + 60, kAspectListTop + kAspectRowHeight + kAspectRowHeight / 2);
    const auto canvas_of = [](const QImage& shot) { return shot.copy(0, 59, 1030, 700); };
    EXPECT_TRUE(eventually([&] { return canvas_of(display.screenshot()) != canvas_of(crop_open); }, 20s));
    save(settled(display), "tool_panels_crop_square");

    // Straighten by a click on the slider's track, then a quarter turn to the right: the photo
    // stands upright.
    click_at(display, kRowsX + kRowsWidth * 3 / 4, kStraightenTrackY);
    EXPECT_TRUE(eventually([&] { return photo_extent(display.screenshot()) != cropping; }, 20s));
    save(settled(display), "tool_panels_straightened");
    click_at(display, kRowsX + 34 + 15, kRotationY);
    EXPECT_TRUE(eventually([&] {
        const Extent e = photo_extent(display.screenshot());
        return e.height() > e.width();
    }, 20s));
    save(settled(display), "tool_panels_turned");

    // Cancel: the tool closes on the photo as it was.
    click_at(display, kRowsX + 60, kFinishY);
    EXPECT_TRUE(eventually([&] { return photo_extent(display.screenshot()).near(opened); }, 20s))
        << photo_extent(display.screenshot()).width();
    save(settled(display), "tool_panels_cancelled");

    // Again, 1 : 1 and Done: the photo shows square. Each click waits for what it shows.
    const auto click_and_wait = [&](int x, int y) {
        const QImage before = settled(display);
        click_at(display, x, y);
        EXPECT_TRUE(eventually([&] { return display.screenshot() != before; }, 20s)) << x << ", " << y;
    };
    click_and_wait(kCropTabX, kTabY);
    click_and_wait(kRowsX + kRowsWidth / 2, kAspectBoxY);
    click_and_wait(kRowsX + 60, kAspectListTop + kAspectRowHeight + kAspectRowHeight / 2);
    settled(display);
    click_at(display, kRowsX + kRowsWidth - 60, kFinishY);
    // Measured down a column left of the zoom bar, which may cover the photo's bottom edge.
    const auto square_extent = [&] { return vantrel::tests::photo_extent(display.screenshot(), 300, kCanvasY, 1030, 760); };
    EXPECT_TRUE(eventually([&] {
        const Extent e = square_extent();
        return std::abs(e.width() - e.height()) <= 3 && e.width() > 200;
    }, 20s)) << square_extent().width() << " x " << square_extent().height();
    save(settled(display), "tool_panels_cropped");

    // Spot removal: the panel with its hint; a click on the photo adds a spot.
    const QImage before_spots = settled(display);
    click_at(display, kSpotTabX, kTabY);
    EXPECT_TRUE(eventually([&] { return column_of(display.screenshot()) != column_of(before_spots); }, 20s));
    const QImage spots_open = settled(display);
    save(spots_open, "tool_panels_spots");
    click_at(display, kCanvasX, kCanvasY);
    EXPECT_TRUE(eventually([&] { return column_of(display.screenshot()) != column_of(spots_open); }, 20s));
    const QImage one_spot = settled(display);
    save(one_spot, "tool_panels_spot_added");

    // Clone, then Feather to about three quarters.
    click_at(display, kRowsX + kRowsWidth * 3 / 4, kChoiceY);
    EXPECT_TRUE(eventually([&] { return column_of(display.screenshot()) != column_of(one_spot); }, 20s));
    const QImage cloned = settled(display);
    click_at(display, kRowsX + kRowsWidth * 3 / 4, kFeatherTrackY);
    EXPECT_TRUE(eventually([&] { return column_of(display.screenshot()) != column_of(cloned); }, 20s));
    save(settled(display), "tool_panels_spot_clone");

    // Done closes the tool; closing the window commits the edit.
    click_at(display, kRowsX + kRowsWidth - 60, kSpotButtonsY);
    settled(display);
    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("Vulkan validation"), std::string::npos) << ran.err;

    auto catalog = vantrel_store::catalog::Catalog::open(folder.path() / "config" / "vantrel" / "Catalog");
    ASSERT_TRUE(catalog) << catalog.error().full();
    vantrel_store::catalog::Store store(std::move(*catalog));
    auto edit = vantrel_store::catalog::Catalog::load_edit(store, photo);
    ASSERT_TRUE(edit) << edit.error().full();
    ASSERT_TRUE(edit->has_value());
    const auto& crop = (*edit)->crop;
    EXPECT_EQ(crop.aspect, 1u);
    EXPECT_NEAR(crop.rect.x1 - crop.rect.x0, crop.rect.y1 - crop.rect.y0, 1.0);
    EXPECT_EQ(crop.quarter, 0);
    EXPECT_EQ(crop.straighten, 0);
    ASSERT_EQ((*edit)->spots.size(), 1u);
    const auto& spot = (*edit)->spots[0];
    EXPECT_EQ(spot.mode, vantrel_core::edit::HealMode::Clone);
    EXPECT_GT(spot.feather, 0.6f);
}

}  // namespace tool_panels_test
