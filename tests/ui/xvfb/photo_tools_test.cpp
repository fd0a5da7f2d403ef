// Under Xvfb with real X11 input: vantrel shows a photo; the crop tool opens on R, a quarter
// turn and Return leave the photo upright on the canvas; spot removal (Q) takes a click on the
// photo as a spot; the masks panel (M) opens beside the photo and its Radial tile adds a mask.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pointer_steps.hpp"
#include "ui/xvfb/photo_extent.hpp"

#include <QColor>

#include <cstdlib>
#include <QImage>

#include <chrono>
#include <thread>

namespace photo_tools_test {

using namespace std::chrono_literals;
using vantrel::tests::eventually;
using vantrel::tests::Extent;

constexpr std::uint32_t kR = 0x72, kQ = 0x71, kM = 0x6d, kReturn = 0xff0d, kBracketRight = 0x5d;
constexpr int kCanvasX = 500, kCanvasY = 430;
constexpr int kRadialTileX = 980, kRadialTileY = 125;  // the masks panel's Radial tile

// The bright photo's extent along the canvas's middle row and column.
Extent photo_extent(const QImage& shot) { return vantrel::tests::photo_extent(shot, kCanvasX, kCanvasY, 950, 800); }

void tap(vantrel::tests::XDisplay& display, std::uint32_t symbol) {
    const auto code = display.key_code(symbol);
    ASSERT_TRUE(code);
    display.press_key(*code);
    std::this_thread::sleep_for(30ms);
    display.release_key(*code);
}

void click(vantrel::tests::XDisplay& display, int x, int y) {
    display.move_pointer(x, y);
    std::this_thread::sleep_for(30ms);
    display.press_button(1);
    std::this_thread::sleep_for(30ms);
    display.release_button(1);
}

TEST(VantrelPhotoTools, CropTurnSpotsAndMasks) {
    test_support::TempFolder folder;
    const auto photo = folder.path() / "field.jpg";
    ASSERT_TRUE(vantrel::tests::write_sample_photos(folder.path(), {"field.jpg"}, 900, 600, SAMPLE_PHOTO_TOOL));
    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child, "field.jpg \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();
    Extent opened;
    ASSERT_TRUE(eventually([&] {
        const QImage shot = display.screenshot();
        if (shot.isNull()) return false;
        const Extent before = photo_extent(shot);
        std::this_thread::sleep_for(500ms);
        opened = photo_extent(display.screenshot());
        return opened.width() > 300 && opened.left == before.left && opened.top == before.top;
    }, 20s)) << child.err_so_far();
    ASSERT_GT(opened.width(), opened.height());
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/tools_opened.png"));

    // The crop tool shows the whole photo with more room around it.
    tap(display, kR);
    Extent cropping;
    EXPECT_TRUE(eventually([&] {
        cropping = photo_extent(display.screenshot());
        return cropping.width() < opened.width() - 10;
    }, 10s)) << opened.width();
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/tools_crop_open.png"));

    // A quarter turn, then Return: the photo stands upright.
    tap(display, kBracketRight);
    EXPECT_TRUE(eventually([&] {
        const Extent e = photo_extent(display.screenshot());
        return e.height() > e.width();
    }, 10s));
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/tools_crop_turned.png"));
    tap(display, kReturn);
    Extent turned;
    EXPECT_TRUE(eventually([&] {
        turned = photo_extent(display.screenshot());
        return turned.height() > turned.width() && turned.height() > cropping.height();
    }, 10s)) << turned.width() << " x " << turned.height();
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/tools_crop_done.png"));

    // Spot removal: a click on the photo adds a spot, whose rings the canvas draws.
    // Each step starts once the window shows the one before, however late a busy machine draws it.
    using vantrel::tests::screen_after_change;
    QImage shot = vantrel::tests::settled_screen(display);
    tap(display, kQ);
    const QImage before_spot = screen_after_change(display, shot);
    const int sx = kCanvasX, sy = (turned.top + turned.bottom) / 2;
    click(display, sx, sy);
    EXPECT_TRUE(eventually([&] { return display.screenshot() != before_spot; }, 10s));
    shot = vantrel::tests::settled_screen(display);
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/tools_spot_added.png"));
    tap(display, kReturn);

    // The masks panel opens over the develop column.
    const QImage before_masks = screen_after_change(display, shot);
    tap(display, kM);
    EXPECT_TRUE(eventually([&] { return display.screenshot() != before_masks; }, 10s));
    shot = vantrel::tests::settled_screen(display);
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/tools_masks_open.png"));

    // The Radial tile adds a mask: the panel lists its row under the tiles.
    const QImage before_radial = shot;
    click(display, kRadialTileX, kRadialTileY);
    EXPECT_TRUE(eventually([&] { return display.screenshot() != before_radial; }, 10s));
    vantrel::tests::settled_screen(display).save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/tools_radial_added.png"));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("Vulkan validation"), std::string::npos) << ran.err;
}

}  // namespace photo_tools_test
