// Under Xvfb: vantrel fits a photo inside the canvas with its margin and no navigator; zoomed in
// by the wheel, the navigator shows the whole photo with the shaded surround of the shown part.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace canvas_view_test {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

constexpr QRgb kPhoto = qRgb(224, 192, 96);

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The canvas's first row: the first one in column 4 below the title bar in the canvas colour.
int canvas_top(const QImage& shot) {
    for (int y = 20; y < shot.height() / 2; ++y)
        if (vantrel::tests::within_levels(QColor(shot.pixel(4, y)), QColor(0x0a, 0x0a, 0x09))) return y;
    return -1;
}

struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
};

// Where the photo's colour lies along the row and the column through (x, y).
Box photo_box(const QImage& shot, int x, int y) {
    Box box;
    for (int i = 0; i < shot.width(); ++i)
        if (near(shot.pixel(i, y), kPhoto, 6)) {
            if (box.left < 0) box.left = i;
            box.right = i;
        }
    for (int j = 0; j < shot.height(); ++j)
        if (near(shot.pixel(x, j), kPhoto, 6)) {
            if (box.top < 0) box.top = j;
            box.bottom = j;
        }
    return box;
}

TEST(VantrelCanvasView, FittedWithItsMarginThenZoomedWithTheNavigator) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    std::filesystem::create_directories(config / "vantrel");
    const auto photo = folder.path() / "plain.png";
    QImage image(2049, 1300, QImage::Format_RGB32);
    image.fill(kPhoto);
    ASSERT_TRUE(image.save(QString::fromStdString(photo.string()), "PNG"));
    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child, "plain.png \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();

    // Fitted: the photo's left edge lies a 32-pixel margin into the canvas (the photo is wider
    // than the free canvas is, for its height), and the navigator is hidden.
    QImage shot;
    int top = -1;
    Box fitted;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        top = canvas_top(shot);
        if (top < 0) return false;
        fitted = photo_box(shot, 300, top + 300);
        return fitted.left >= 0 && fitted.top > top;
    }, 30s)) << child.err_so_far();
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/canvas_view_fit.png"));
    EXPECT_NEAR(fitted.left, 32, 1) << fitted.left;
    EXPECT_GE(fitted.top - top, 31);
    EXPECT_TRUE(vantrel::tests::within_levels(QColor(shot.pixel(20, top + 20)), QColor(0x0a, 0x0a, 0x09))) << QColor(shot.pixel(20, top + 20)).name().toStdString();

    // Three notches in over the photo's middle: closer than the fit, so the navigator shows
    // in the canvas's top-left corner, shading what is out of view and framing what is in it.
    const int mx = (fitted.left + fitted.right) / 2, my = (fitted.top + fitted.bottom) / 2;
    display.move_pointer(mx, my);
    for (int i = 0; i < 3; ++i) {
        display.press_button(4);
        display.release_button(4);
        std::this_thread::sleep_for(100ms);
    }
    bool shaded = false, framed = false;
    EXPECT_TRUE(eventually([&] {
        shot = display.screenshot();
        shaded = framed = false;
        for (int y = top + 16; y < top + 140; ++y)
            for (int x = 16; x < 212; ++x) {
                const QRgb p = shot.pixel(x, y);
                // The photo's colour under the 44 % shade.
                shaded = shaded || near(p, qRgb(126, 108, 54), 12);
                framed = framed || near(p, qRgb(255, 255, 255), 8);
            }
        return shaded && framed;
    }, 20s)) << "shaded " << shaded << " framed " << framed;
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/canvas_view_zoomed.png"));
    // Outside the navigator the canvas is covered by the photo now.
    EXPECT_TRUE(near(shot.pixel(mx, my), kPhoto, 6));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("Vulkan validation"), std::string::npos) << ran.err;
}

}  // namespace canvas_view_test
