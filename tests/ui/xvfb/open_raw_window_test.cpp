// Under Xvfb: vantrel opens a RAW file named on its command line, develops it on the software
// GPU in steps and shows it in the editor with its status line; a screenshot is left in the build
// folder. The program logs the decode and raises no validation message.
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
#include <string>

namespace open_raw_window {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

// Mean brightness of a rectangle of the shot.
double brightness(const QImage& shot, QRect area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4) sum += QColor(shot.pixel(x, y)).lightness();
    return sum / ((area.width() / 4 + 1) * (area.height() / 4 + 1));
}

TEST(OpenRawWindow, ADngDevelopsAndShowsWithItsStatus) {
    test_support::TempFolder folder;
    const auto photo = folder.path() / "scene.dng";
    ASSERT_EQ(std::system((std::string(SAMPLE_DNG_TOOL) + " " + photo.string() + " 1800 1200 >/dev/null").c_str()), 0);
    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child, "scene.dng \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();

    // The developed photo fills the middle of the canvas (#0a0a09 around it).
    QImage shot;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && brightness(shot, QRect(400, 300, 200, 200)) > 40;
    }, 60s)) << child.err_so_far();
    EXPECT_TRUE(eventually([&] { return child.err_so_far().find("scene.dng (Final): 1800x1200 px") != std::string::npos; },
                           10s))
        << child.err_so_far();
    shot = display.screenshot();
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/open_raw.png"));
    EXPECT_TRUE(vantrel::tests::within_levels(QColor(shot.pixel(20, 100)), QColor(0x0a, 0x0a, 0x09))) << QColor(shot.pixel(20, 100)).name().toStdString();

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("Vulkan validation"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.find("Failed to"), std::string::npos) << ran.err;
}

}  // namespace open_raw_window
