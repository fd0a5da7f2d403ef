// Under Xvfb with real X11 input: vantrel shows a photo, the masks panel (M) adds a brush mask,
// a drag across the photo paints a stroke that the selection overlay shows in red, and undo
// (Ctrl+Z) takes it away again. Screenshots are left in the build folder.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pointer_steps.hpp"

#include <QColor>

#include <algorithm>
#include <QImage>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace mask_paint_test {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

constexpr std::uint32_t kM = 0x6d, kZ = 0x7a, kControl = 0xffe3;
constexpr int kBrushTileX = 794, kBrushTileY = 128;  // the masks panel's Brush tile
constexpr int kStrokeY = 460, kStrokeFromX = 360, kStrokeToX = 660;

void tap(vantrel::tests::XDisplay& display, std::uint32_t symbol, std::optional<std::uint32_t> held = std::nullopt) {
    const auto code = display.key_code(symbol);
    ASSERT_TRUE(code);
    std::optional<std::uint8_t> modifier;
    if (held) {
        modifier = display.key_code(*held);
        ASSERT_TRUE(modifier);
        display.press_key(*modifier);
    }
    display.press_key(*code);
    std::this_thread::sleep_for(30ms);
    display.release_key(*code);
    if (modifier) display.release_key(*modifier);
}

// How much redder than its neighbours the photo is at the stroke's middle.
int red_excess(const QImage& shot, int y) {
    const QColor c(shot.pixel((kStrokeFromX + kStrokeToX) / 2, y));
    return c.red() - (c.green() + c.blue()) / 2;
}

TEST(VantrelMaskPaint, ABrushStrokeShowsOnThePhotoAndUndoTakesItAway) {
    test_support::TempFolder folder;
    const auto photo = folder.path() / "field.jpg";
    ASSERT_TRUE(vantrel::tests::write_sample_photos(folder.path(), {"field.jpg"}, 900, 600, SAMPLE_PHOTO_TOOL));
    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child, "field.jpg \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();
    ASSERT_TRUE(eventually([&] {
        const QImage before = display.screenshot();
        std::this_thread::sleep_for(500ms);
        return !before.isNull() && before == display.screenshot() &&
               QColor(before.pixel(kStrokeFromX, kStrokeY)).value() > 40;
    }, 20s)) << child.err_so_far();

    // The masks panel, then a brush mask: each step once the window shows the one before.
    QImage shot = display.screenshot();
    tap(display, kM);
    shot = vantrel::tests::screen_after_change(display, shot);
    display.move_pointer(kBrushTileX, kBrushTileY);
    std::this_thread::sleep_for(30ms);
    display.press_button(1);
    std::this_thread::sleep_for(30ms);
    display.release_button(1);
    const QImage unpainted = vantrel::tests::screen_after_change(display, shot);
    unpainted.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/mask_brush_added.png"));

    display.move_pointer(kStrokeFromX, kStrokeY);
    std::this_thread::sleep_for(50ms);
    display.press_button(1);
    for (int x = kStrokeFromX; x <= kStrokeToX; x += 15) {
        display.move_pointer(x, kStrokeY);
        std::this_thread::sleep_for(20ms);
    }
    display.release_button(1);
    // Away from the photo, so that the brush ring doesn't cover the stroke.
    display.move_pointer(1700, 900);
    QImage painted;
    EXPECT_TRUE(eventually([&] {
        painted = display.screenshot();
        return red_excess(painted, kStrokeY) > red_excess(unpainted, kStrokeY) + 20;
    }, 10s)) << red_excess(unpainted, kStrokeY);
    EXPECT_LT(std::abs(red_excess(painted, kStrokeY - 150) - red_excess(unpainted, kStrokeY - 150)), 6)
        << "the stroke stays where it was painted";
    // The mask's row shows the stroke in its picture: light on black (the frame's border is the
    // lightest thing there otherwise).
    const auto brightest_in_row_picture = [](const QImage& shot) {
        int most = 0;
        for (int y = 171; y < 190; ++y)
            for (int x = 785; x < 815; ++x) most = std::max(most, qGray(shot.pixel(x, y)));
        return most;
    };
    EXPECT_TRUE(eventually([&] {
        painted = display.screenshot();
        return brightest_in_row_picture(painted) > 90;
    }, 10s)) << brightest_in_row_picture(painted);
    painted.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/mask_brush_painted.png"));

    tap(display, kZ, kControl);
    QImage undone;
    EXPECT_TRUE(eventually([&] {
        undone = display.screenshot();
        return std::abs(red_excess(undone, kStrokeY) - red_excess(unpainted, kStrokeY)) < 6;
    }, 10s)) << red_excess(undone, kStrokeY);
    undone.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/mask_brush_undone.png"));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("Vulkan validation"), std::string::npos) << ran.err;
}

}  // namespace mask_paint_test
