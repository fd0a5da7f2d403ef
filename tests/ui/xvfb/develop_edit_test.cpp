// Under Xvfb with real X11 input: vantrel shows a photo; dragging the Exposure slider brightens
// the photo, Auto tone changes the sliders and the photo, the zoom buttons and the overview move
// the view, and undo and redo walk back through the history.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pointer_steps.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>
#include <QImage>

#include <chrono>
#include <thread>

namespace develop_edit_test {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

int brightness(const QImage& shot, int x, int y) { return qGray(shot.pixel(x, y)); }

// Places in the 1360 × 860 window with the develop panel open (physical pixels of the screen).
constexpr int kSkyX = 300, kSkyY = 200;               // a point of the photo's sky
constexpr int kExposureX = 1197, kExposureY = 233;    // the Exposure slider's handle at 0 EV
constexpr int kAutoX = 1311, kAutoY = 179;            // the LIGHT section's Auto button
constexpr int kUndoX = 996, kRedoX = 1029, kHistoryX = 1060, kTitleY = 24;
constexpr int kRowTextX = 40, kPanelProbeX = 200;     // inside the history panel's rows
constexpr int kZoomInX = 463, kFitX = 505, kZoomBarY = 735;

void click(vantrel::tests::XDisplay& display, int x, int y) {
    display.move_pointer(x, y);
    std::this_thread::sleep_for(30ms);
    display.press_button(1);
    std::this_thread::sleep_for(30ms);
    display.release_button(1);
}

TEST(VantrelDevelop, SlidersAutoToneAndUndo) {
    test_support::TempFolder folder;
    const auto photo = folder.path() / "field.jpg";
    ASSERT_TRUE(vantrel::tests::write_sample_photos(folder.path(), {"field.jpg"}, 900, 600, SAMPLE_PHOTO_TOOL));
    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child, "field.jpg \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();
    QImage shot;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && !vantrel::tests::within_levels(QColor(shot.pixel(500, 430)), QColor(0x0a, 0x0a, 0x09));
    }, 20s)) << child.err_so_far();
    // Once the opening status has settled the photo stops changing.
    const auto sample = [&] { return brightness(display.screenshot(), kSkyX, kSkyY); };
    const auto settles_at = [&](auto condition, std::chrono::milliseconds limit) {
        int value = -1;
        const bool ok = eventually([&] { return condition(value = sample()); }, limit);
        return std::pair{ok, value};
    };
    // The sky once it reads the same twice, half a second apart (the window fades in; a busy
    // machine draws a change late).
    const auto steady_sample = [&] {
        int value = -1;
        eventually([&] {
            const int before = sample();
            std::this_thread::sleep_for(500ms);
            return before > 20 && (value = sample()) == before;
        }, 20s);
        return value;
    };
    const int opened = steady_sample();
    ASSERT_GT(opened, 20);
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/develop_opened.png"));

    // Drag the Exposure slider's handle 60 px to the right: the photo brightens.
    display.move_pointer(kExposureX, kExposureY);
    std::this_thread::sleep_for(50ms);
    display.press_button(1);
    for (int step = 1; step <= 6; ++step) {
        display.move_pointer(kExposureX + 10 * step, kExposureY);
        std::this_thread::sleep_for(40ms);
    }
    display.release_button(1);
    auto [brighter, dragged] = settles_at([&](int v) { return v > opened + 15; }, 10s);
    EXPECT_TRUE(brighter) << opened << " then " << dragged;
    dragged = steady_sample();
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/develop_exposure_dragged.png"));

    // Auto tone sets the light sliders from the photo itself: the photo changes again.
    click(display, kAutoX, kAutoY);
    auto [changed, toned] = settles_at([&](int v) { return std::abs(v - dragged) > 6; }, 10s);
    EXPECT_TRUE(changed) << dragged << " then " << toned;
    toned = steady_sample();
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/develop_auto_tone.png"));

    // Undo steps back from the automatic tone; redo brings it back.
    click(display, kUndoX, kTitleY);
    auto [undone, before_auto] = settles_at([&](int v) { return std::abs(v - toned) > 6; }, 10s);
    EXPECT_TRUE(undone) << toned << " then " << before_auto;
    steady_sample();
    click(display, kRedoX, kTitleY);
    EXPECT_TRUE(settles_at([&](int v) { return std::abs(v - toned) <= 3; }, 10s).first) << toned;
    steady_sample();

    // The history panel lists the steps newest first; its oldest row jumps back to the photo
    // as it opened.
    QImage panel = display.screenshot();
    click(display, kHistoryX, kTitleY);
    panel = vantrel::tests::screen_after_change(display, panel);
    panel.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/develop_history_panel.png"));
    // The panel's dark card ends below its oldest row; the photo's bright sky follows.
    int panel_bottom = -1;
    for (int y = 400; y > 100 && panel_bottom < 0; --y)
        if (brightness(panel, kPanelProbeX, y) < 35) panel_bottom = y;
    ASSERT_GT(panel_bottom, 150);
    const int oldest_row = panel_bottom - 20;
    click(display, kRowTextX + 40, oldest_row);
    EXPECT_TRUE(settles_at([&](int v) { return std::abs(v - opened) <= 3; }, 10s).first) << opened;
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/develop_history_jump.png"));
    const QImage with_panel = display.screenshot();
    click(display, kHistoryX, kTitleY);
    vantrel::tests::screen_after_change(display, with_panel);

    // The zoom bar's "+" zooms in about the centre: the photo's top edge leaves the canvas.
    const auto photo_top = [&] {
        const QImage s = display.screenshot();
        for (int y = 60; y < s.height(); ++y)
            if (!vantrel::tests::within_levels(QColor(s.pixel(kSkyX, y)), QColor(0x0a, 0x0a, 0x09))) return y;
        return -1;
    };
    const int fitted_top = photo_top();
    click(display, kZoomInX, kZoomBarY);
    EXPECT_TRUE(eventually([&] { return photo_top() < fitted_top - 20; }, 10s)) << fitted_top;
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/develop_zoomed_in.png"));
    click(display, kFitX, kZoomBarY);
    EXPECT_TRUE(eventually([&] { return std::abs(photo_top() - fitted_top) <= 1; }, 10s)) << fitted_top;

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("Vulkan validation"), std::string::npos) << ran.err;
}

}  // namespace develop_edit_test
