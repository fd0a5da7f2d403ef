// Under Xvfb: vantrel opens a photo and the develop panel is scrolled down to COLOR SHIFT. Its
// hue strip shows the whole circle of hues: a row of the develop box runs through red, yellow,
// green, cyan, blue and magenta.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pointer_steps.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>

#include <chrono>
#include <vector>
#include <thread>

namespace hue_strip_test {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

constexpr int box_x = 1360 - 312;

// The range strip's bar a few rows above: faded at both ends, the selected hues (cyan around
// the default centre) standing out in its middle.
bool range_bar_above(const QImage& shot, int y) {
    for (int bar = y - 20; bar < y - 4; ++bar) {
        if (QColor(shot.pixel(box_x + 24, bar)).value() > 80 || QColor(shot.pixel(box_x + 276, bar)).value() > 80) continue;
        for (int x = box_x + 100; x < box_x + 200; ++x) {
            const QColor c(shot.pixel(x, bar));
            if (c.hsvSaturation() > 40 && c.value() > 60 && c.hsvHue() >= 150 && c.hsvHue() <= 210) return true;
        }
    }
    return false;
}

// The develop box row with one unbroken run of colour that goes once round the hue circle, from
// red back to red, hue after hue, if any. A slider's colour track fails: its thumb breaks the run
// or its colours stop short of the circle.
std::optional<int> rainbow_row(const QImage& shot) {
    for (int y = 60; y < 860 - 88; ++y) {
        std::vector<int> sectors;
        int run = 0, longest = 0;
        std::vector<int> run_sectors;
        for (int x = box_x + 10; x < box_x + 290; ++x) {
            const QColor c(shot.pixel(x, y));
            if (c.hsvSaturation() < 50 || c.value() < 50) {
                if (run > longest) longest = run, sectors = run_sectors;
                run = 0;
                run_sectors.clear();
                continue;
            }
            ++run;
            const int sector = c.hsvHue() / 60;
            if (run_sectors.empty() || run_sectors.back() != sector) run_sectors.push_back(sector);
        }
        if (run > longest) longest = run, sectors = run_sectors;
        if (longest < 240 || sectors.size() < 7 || sectors.front() != 0 || sectors.back() != 0) continue;
        bool forward = true;
        for (std::size_t i = 1; i < sectors.size(); ++i) forward = forward && (sectors[i] - sectors[i - 1] + 6) % 6 == 1;
        if (forward && range_bar_above(shot, y)) return y;
    }
    return std::nullopt;
}

TEST(VantrelHueStrip, TheColourShiftStripShowsEveryHue) {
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
    ASSERT_TRUE(eventually([&] {
        const QImage shot = display.screenshot();
        return !shot.isNull() && !vantrel::tests::within_levels(QColor(shot.pixel(500, 430)), QColor(0x0a, 0x0a, 0x09));
    }, 30s)) << child.err_so_far();

    // Down the panel a few wheel steps at a time until the strip is in view, each look once the
    // panel has stopped moving: a busy program takes the notches late. The panel's end, where
    // notches change nothing three rounds running, ends the search.
    display.move_pointer(box_x + 150, 400);
    std::optional<int> row;
    QImage shot = vantrel::tests::settled_screen(display);
    for (int round = 0, still = 0; round < 60 && still < 3 && !(row = rainbow_row(shot)); ++round) {
        for (int i = 0; i < 3; ++i) {
            display.press_button(5);
            std::this_thread::sleep_for(20ms);
            display.release_button(5);
            std::this_thread::sleep_for(40ms);
        }
        const QImage before = shot;
        shot = vantrel::tests::settled_screen(display);
        still = shot == before ? still + 1 : 0;
    }
    if (!row) row = rainbow_row(shot);
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/hue_strip.png"));
    ASSERT_TRUE(row) << "no row of the develop box shows every hue";
    // The shifted hues' band lies below the range strip's bar; the panel shows both.
    EXPECT_GT(*row, 400);

    display.move_pointer(1900, 1060);
    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace hue_strip_test
