// Under Xvfb: vantrel opens a photo, a real click on the title bar's history button opens the
// history panel over the canvas, which lists the photo's first step as the current one.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>

#include <chrono>
#include <thread>

namespace history_panel_test {

using namespace std::chrono_literals;

using vantrel::tests::eventually;

// The current row's accent tint; over the photo the translucent panel lets the sky through, so
// only the tint's warmth is certain there.
bool accent_tinted(QColor c) { return c.red() - c.blue() >= 12 && c.red() > 40 && c.red() < 90; }

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(VantrelHistoryPanel, OpensFromTheTitleBarWithTheFirstStepCurrent) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    std::filesystem::create_directories(config / "vantrel");
    const auto photo = folder.path() / "meadow.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 600 400 >/dev/null").c_str()), 0);
    auto env = vantrel_child::environment(
        {{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()}}, {"VANTREL_DISPLAY_CHECK"});
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    std::optional<std::uint32_t> window;
    ASSERT_TRUE(eventually([&] {
        return (window = display.find_window("meadow.jpg \u2014 VANTReL")).has_value() || !child.running();
    }, 30s)) << child.err_so_far();
    ASSERT_TRUE(window) << child.err_so_far();
    QImage shot;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && !vantrel::tests::within_levels(QColor(shot.pixel(500, 430)), QColor(0x0a, 0x0a, 0x09));
    }, 20s)) << child.err_so_far();

    // The panel's first row ("Start · Opened", current) on the accent at 16 % over the frame.
    const QColor current_row(0x37, 0x2d, 0x1c);
    int row_y = -1;
    const auto find_row = [&] {
        shot = display.screenshot();
        for (int y = 62; y < 400 && row_y < 0; ++y) {
            if (accent_tinted(QColor(shot.pixel(220, y)))) row_y = y;
        }
        return row_y >= 0;
    };
    // The history toggle: the third of the title bar's history buttons, left of Export. It takes
    // clicks once the editor reports the history usable, so a click that came too early is
    // repeated; a click that opened the panel isn't, since a second one would close it. The panel
    // shows first in the strip between the canvas's edge and the photo, where nothing else draws:
    // over the photo its developing and the opening's pill change the screen too.
    const QRect panel_area(16, 62, 12, 300);
    const QImage closed = display.screenshot().copy(panel_area);
    for (int attempt = 0; attempt < 6 && row_y < 0; ++attempt) {
        display.move_pointer(1060, 23);
        display.press_button(1);
        display.release_button(1);
        display.move_pointer(700, 600);
        if (eventually([&] { return display.screenshot().copy(panel_area) != closed; }, 5s)) {
            eventually(find_row, 40s);
            break;
        }
    }
    // The panel fades in: on a loaded machine the row can be found mid-fade, so it is read again
    // once two looks at the panel agree.
    if (row_y >= 0) {
        QImage before = display.screenshot().copy(panel_area);
        eventually([&] {
            QImage now = display.screenshot().copy(panel_area);
            const bool still = now == before;
            before = std::move(now);
            return still;
        }, 10s);
        row_y = -1;
        find_row();
    }
    if (row_y < 0) shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/history_panel_missing.png"));
    ASSERT_GE(row_y, 0) << child.err_so_far();
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/history_panel_vantrel.png"));
    // The header above it: the frame, #171715 at 0.82 over the shadowed canvas.
    EXPECT_TRUE(near(QColor(shot.pixel(124, row_y - 20)), QColor(0x14, 0x14, 0x12), 4))
        << QColor(shot.pixel(124, row_y - 20)).name().toStdString();
    // The row starts 6 px inside the panel, which sits 14 px from the canvas's left edge.
    EXPECT_TRUE(near(QColor(shot.pixel(22, row_y + 10)), current_row, 8)) << QColor(shot.pixel(22, row_y + 10)).name().toStdString();
    EXPECT_FALSE(near(QColor(shot.pixel(17, row_y + 10)), current_row, 8)) << QColor(shot.pixel(17, row_y + 10)).name().toStdString();

    // Leave the pointer off the window for the tests that follow on this display.
    display.move_pointer(1900, 1060);
    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace history_panel_test
