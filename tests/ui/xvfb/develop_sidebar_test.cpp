// Under Xvfb with real X11 input, vantrel on a 3000 x 2000 photo: the develop sidebar's top (tabs,
// presets bar, the first section) matches our committed picture of it; the wheel scrolls the
// sections with the overlay bar showing; Masks swaps the sections for the mask hint and back;
// More opens the settings menu inside the window, and "Reset adjustments" undoes a slider drag.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/photo_extent.hpp"
#include "ui/xvfb/pointer_steps.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace develop_sidebar_test {

using namespace std::chrono_literals;
using vantrel::tests::eventually;
using vantrel::tests::click_at;

// The sidebar at the window's 1360 x 860: it starts at x 1048, y 59; its rows 12 px in.
constexpr int kSideX = 1048, kSideY = 59, kSideWidth = 300;
constexpr int kTabY = kSideY + 12 + 15;
constexpr int kMasksTabX = kSideX + 12 + 68 + 20;
constexpr int kMoreTabX = kSideX + 12 + 276 - 15;
// The Exposure slider's thumb in the LIGHT section, below the tabs and the presets bar, at 0 EV.
constexpr int kExposureThumbX = kSideX + 17 + 4 + 134, kExposureThumbY = kSideY + 96 + 78;
constexpr int kCanvasX = 500, kCanvasY = 400;

QImage sidebar_of(const QImage& shot) { return shot.copy(kSideX, kSideY, kSideWidth, 640); }
// The part held against the committed picture: tabs, presets bar and the LIGHT section.
QImage top_of(const QImage& shot) { return shot.copy(kSideX, kSideY, kSideWidth, 330); }
// The Exposure row: its name, value text and slider.
QImage exposure_of(const QImage& shot) { return shot.copy(kSideX, kExposureThumbY - 30, kSideWidth, 42); }

// Share of pixels whose channels differ by more than 40 between two pictures of one size.
double differing_share(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) return 1;
    long differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
                std::abs(qBlue(p) - qBlue(q)) > 40)
                ++differing;
        }
    return static_cast<double>(differing) / (x.width() * x.height());
}

// X11 buttons 4 and 5 are the wheel's notches up and down.
void wheel(vantrel::tests::XDisplay& display, int x, int y, std::uint8_t button, int notches) {
    display.move_pointer(x, y);
    std::this_thread::sleep_for(60ms);
    for (int i = 0; i < notches; ++i) {
        display.press_button(button);
        std::this_thread::sleep_for(20ms);
        display.release_button(button);
        std::this_thread::sleep_for(80ms);
    }
}

class DevelopSidebar : public testing::Test {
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

TEST_F(DevelopSidebar, TabsSectionsMasksAndTheSettingsMenu) {
    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({photo.string()}, env);
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child, "wide.jpg \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();
    ASSERT_TRUE(eventually([&] {
        return vantrel::tests::photo_extent(display.screenshot(), kCanvasX, kCanvasY, 1030, 760).width() > 300;
    }, 30s)) << child.err_so_far();
    display.move_pointer(kCanvasX, kCanvasY);
    // The status toast and the scroll bar fade away before the picture is taken.
    std::this_thread::sleep_for(1500ms);
    const QImage opened = settled(display);
    save(opened, "develop_sidebar_opened");
    save(top_of(opened), "develop_sidebar_top");

    const QImage reference(QStringLiteral(DEVELOP_SIDEBAR_REFERENCE));
    ASSERT_FALSE(reference.isNull()) << "no reference picture at " DEVELOP_SIDEBAR_REFERENCE;
    EXPECT_LT(differing_share(top_of(opened), reference), 0.01)
        << "see " VANTREL_SCREENSHOT_DIR "/develop_sidebar_top.png";

    // The wheel scrolls the sections; the bar's thumb shows on the sidebar's right edge.
    // The thumb shows while the sections scroll and fades 800 ms after the last notch.
    const auto thumb_shows = [&](const QImage& shot) {
        int lightest = 0;
        for (int y = kSideY + 96; y < kSideY + 640; ++y)
            lightest = std::max(lightest, shot.pixelColor(kSideX + 12 + 282, y).lightness());
        return lightest > QColor(0x17, 0x17, 0x15).lightness() + 20;
    };
    wheel(display, kSideX + 150, kSideY + 400, 5, 6);
    QImage scrolled;
    EXPECT_TRUE(eventually([&] { return thumb_shows(scrolled = display.screenshot()); }, 5s));
    save(scrolled, "develop_sidebar_scrolled");
    EXPECT_NE(sidebar_of(scrolled), sidebar_of(opened));
    wheel(display, kSideX + 150, kSideY + 400, 4, 40);
    EXPECT_TRUE(eventually([&] { return differing_share(top_of(display.screenshot()), top_of(opened)) < 0.01; }, 20s));

    // Masks on: the presets bar and the sections go, the hint stands in their place; off again.
    display.move_pointer(kCanvasX, kCanvasY);
    const QImage before_masks = settled(display);
    click_at(display, kMasksTabX, kTabY);
    display.move_pointer(kCanvasX, kCanvasY);
    // More than a tab's hover: the presets bar and the sections' texts and sliders leave.
    ASSERT_TRUE(eventually([&] { return differing_share(top_of(display.screenshot()), top_of(before_masks)) > 0.015; }, 20s))
        << child.err_so_far();
    const QImage masks = settled(display);
    save(masks, "develop_sidebar_masks");
    click_at(display, kMasksTabX, kTabY);
    display.move_pointer(kCanvasX, kCanvasY);
    EXPECT_TRUE(eventually([&] {
        return differing_share(top_of(display.screenshot()), top_of(before_masks)) < 0.01;
    }, 20s));

    // Dragging the Exposure thumb moves it; More → "Reset adjustments" puts it back.
    const QImage before_move = settled(display);
    display.move_pointer(kExposureThumbX, kExposureThumbY);
    std::this_thread::sleep_for(60ms);
    display.press_button(1);
    for (int dx = 10; dx <= 60; dx += 10) {
        std::this_thread::sleep_for(40ms);
        display.move_pointer(kExposureThumbX + dx, kExposureThumbY);
    }
    std::this_thread::sleep_for(60ms);
    display.release_button(1);
    display.move_pointer(kCanvasX, kCanvasY);
    EXPECT_TRUE(eventually([&] {
        return differing_share(exposure_of(display.screenshot()), exposure_of(before_move)) > 0.02;
    }, 20s));
    const QImage moved = settled(display);
    click_at(display, kMoreTabX, kTabY);
    EXPECT_TRUE(eventually([&] { return display.screenshot() != moved; }, 20s));
    const QImage menu = settled(display);
    save(menu, "develop_sidebar_more_menu");
    // The menu opens below the More tab, pushed left so that it stays inside the window: its
    // right edge lies short of the window's.
    const int menu_top = kSideY + 12 + 49;
    int right = 1359;
    while (right > kSideX && vantrel::tests::within_levels(menu.pixelColor(right, menu_top + 20), moved.pixelColor(right, menu_top + 20))) --right;
    EXPECT_LT(right, 1359);
    EXPECT_GT(right, kMoreTabX);
    // Entries: copy, paste, a divider, reset; 28 px each, 9 for the divider, 4 px inside the frame.
    click_at(display, right - 60, menu_top + 4 + 28 + 28 + 9 + 14);
    display.move_pointer(kCanvasX, kCanvasY);
    EXPECT_TRUE(eventually([&] {
        const QImage now = display.screenshot();
        return differing_share(exposure_of(now), exposure_of(before_move)) < 0.005 &&
               differing_share(top_of(now), top_of(before_move)) < 0.01;
    }, 20s)) << "see " VANTREL_SCREENSHOT_DIR "/develop_sidebar_reset.png";
    save(settled(display), "develop_sidebar_reset");

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace develop_sidebar_test
