// Under Xvfb: vantrel shows a photo, and a real wheel turn and a real drag over it zoom and pan
// the view (the photo's top edge moves as the view does).
#include "app/startup/vantrel_child.hpp"
#include "support/deadline.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pointer_steps.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>
#include <QImage>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + test_support::stretched(limit);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// The first row below the title bar, in column x, that isn't the canvas colour: the photo's top.
int photo_top(const QImage& shot, int x) {
    for (int y = 60; y < shot.height(); ++y)
        if (!vantrel::tests::looks_like(QColor(shot.pixel(x, y)).name(), "#0a0a09")) return y;
    return -1;
}

TEST(VantrelCanvas, TheWheelZoomsAndADragPansThePhoto) {
    test_support::TempFolder folder;
    const auto photo = folder.path() / "wide.jpg";
    ASSERT_TRUE(vantrel::tests::write_sample_photos(folder.path(), {"wide.jpg"}, 1200, 600, SAMPLE_PHOTO_TOOL));
    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    std::optional<std::uint32_t> window;
    ASSERT_TRUE(within(30s, [&] {
        return (window = display.find_window("wide.jpg \u2014 VANTReL")).has_value() || !child.running();
    })) << child.err_so_far();
    ASSERT_TRUE(window) << child.err_so_far();

    // The fitted photo: wider than the canvas is high, so there is canvas above it.
    // Left of the notices centred over the top of the canvas (the opening's status pill), right
    // of the navigator that shows in the canvas's top-left corner once the view is zoomed in.
    constexpr int column = 260;
    int fitted = -1;
    ASSERT_TRUE(within(20s, [&] {
        fitted = photo_top(display.screenshot(), column);
        return fitted > 60 && fitted < 400;
    })) << fitted << child.err_so_far();

    // One notch up over the photo zooms in about the pointer: the top moves up.
    display.move_pointer(column, 430);
    display.press_button(4);
    display.release_button(4);
    int zoomed = -1;
    // Read once the screen holds still: a frame drawn while the zoom is under way shows the photo
    // at neither scale, and the pan below is measured from this top.
    EXPECT_TRUE(within(10s, [&] {
        zoomed = photo_top(vantrel::tests::settled_screen(display), column);
        return zoomed > 0 && zoomed < fitted - 20;
    })) << fitted << " then " << zoomed;

    // A left drag 40 px down pans the photo down by as much.
    display.press_button(1);
    for (int step = 1; step <= 4; ++step) {
        display.move_pointer(column, 430 + 10 * step);
        std::this_thread::sleep_for(30ms);
    }
    display.release_button(1);
    int panned = -1;
    QImage shot;
    EXPECT_TRUE(within(10s, [&] {
        shot = display.screenshot();
        panned = photo_top(shot, column);
        return std::abs(panned - (zoomed + 40)) <= 2;
    })) << zoomed << " then " << panned;
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/vantrel_zoomed.png"));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("Vulkan validation"), std::string::npos) << ran.err;
}

}  // namespace
