// Under Xvfb: vantrel opens a DNG that names its camera, and a JPEG that names none. With the
// wheel the develop panel scrolls down to DETAIL, LENS and EFFECTS; a real press at the left end
// of the Vignette track moves it to -100, which darkens the photo's edges, and a real click opens
// "Grain details".
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pointer_steps.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>
#include <QRect>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace develop_sections_test {

using namespace std::chrono_literals;

using vantrel::tests::eventually;

// The develop box: 300 px wide, 12 px from the window's right edge and 60 px from its top.
constexpr int window_width = 1360;
constexpr int window_height = 860;
constexpr int box_x = window_width - 312;
constexpr int box_y = 60;

double brightness(const QImage& shot, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2, ++n) sum += qGray(shot.pixel(x, y));
    return n ? sum / n : 0;
}

// The develop box's bottom border: the lowest #3a3a33 row above the filmstrip's 88 px band (the
// sliders' tracks above it and the strip's open photo share the colour).
int box_bottom(const QImage& shot) {
    for (int y = window_height - 88 - 1; y > 0; --y) {
        const QColor c(shot.pixel(box_x + 150, y));
        if (std::abs(c.red() - 0x3a) <= 3 && std::abs(c.green() - 0x3a) <= 3 && std::abs(c.blue() - 0x33) <= 3) return y;
    }
    return -1;
}

void click(vantrel::tests::XDisplay& display, int x, int y) {
    display.move_pointer(x, y);
    display.press_button(1);
    display.release_button(1);
}

// Wheels the panel to its end and waits until it has come to rest there.
void scroll_to_the_end(vantrel::tests::XDisplay& display) {
    const QImage before = display.screenshot();
    display.move_pointer(box_x + 150, 400);
    for (int i = 0; i < 80; ++i) {
        display.press_button(5);
        display.release_button(5);
    }
    vantrel::tests::eventually([&] { return display.screenshot() != before; }, 2s);
    vantrel::tests::settled_screen(display);
}

struct PhotoCase {
    std::string name;
    std::string tool;
};

class VantrelDevelopSections : public testing::TestWithParam<PhotoCase> {};

TEST_P(VantrelDevelopSections, SlidersMoveAndDetailsRowsOpen) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    std::filesystem::create_directories(config / "vantrel");
    const auto photo = folder.path() / GetParam().name;
    ASSERT_EQ(std::system((GetParam().tool + " " + photo.string() + " 600 400 >/dev/null").c_str()), 0);
    auto env = vantrel_child::environment(
        {{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()}}, {"VANTREL_DISPLAY_CHECK"});
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    std::optional<std::uint32_t> window;
    ASSERT_TRUE(eventually([&] {
        return (window = display.find_window(GetParam().name + " \u2014 VANTReL")).has_value() || !child.running();
    }, 30s)) << child.err_so_far();
    ASSERT_TRUE(window) << child.err_so_far();
    QImage shot;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && !vantrel::tests::within_levels(QColor(shot.pixel(500, 430)), QColor(0x0a, 0x0a, 0x09));
    }, 30s)) << child.err_so_far();
    // The photo itself, developed (a RAW file shows its preview first).
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return brightness(shot, 20, 120, 200, 700) > 40;
    }, 30s)) << child.err_so_far();
    shot = vantrel::tests::settled_screen(display);
    const int bottom = box_bottom(shot);
    ASSERT_GT(bottom, 400);
    // The sections' last row ends 6 px above the panel's end, which is 12 px inside the box. The
    // sections sit 5 px into the panel's scroll area (10 px wider than them, for the bar), their
    // rows 4 px further in.
    const int end = bottom - 12 - 6;
    const int rows_x = box_x + 12 + 5 + 4;
    const int row_x = rows_x + 30;

    scroll_to_the_end(display);
    const QImage closed = display.screenshot();
    closed.save(QString::fromStdString(std::string(VANTREL_SCREENSHOT_DIR "/develop_sections_") + GetParam().name + ".png"));

    // Vignette at -100 by a press at the left end of its track: above Grain details, Grain,
    // Bloom details, Bloom and Vignette details; the track's middle is 33 px below the slider's top.
    const int vignette_track = end - 22 - 14 - 45 - 14 - 22 - 14 - 45 - 14 - 22 - 14 - 45 + 33;
    const auto left_end = [&](const QImage& image) {
        return brightness(image, rows_x + 2, vignette_track - 5, rows_x + 14, vignette_track + 6);
    };
    const double before = left_end(closed);
    const double edges = brightness(closed, 40, 140, 200, 700);
    display.move_pointer(rows_x + 2, vignette_track);
    display.press_button(1);
    display.release_button(1);
    display.move_pointer(700, 600);
    // The white thumb arrives at the track's left end.
    EXPECT_TRUE(eventually([&] { return left_end(display.screenshot()) > before + 40; }, 10s))
        << before << " " << left_end(display.screenshot());
    // The photo follows: its left edge darkens.
    EXPECT_TRUE(eventually([&] { return brightness(display.screenshot(), 40, 140, 200, 700) < edges - 4; }, 10s))
        << edges << " " << brightness(display.screenshot(), 40, 140, 200, 700);

    // "Grain details", the last row: its chevron turns down and its panel opens below it.
    const QRect chevron(rows_x, end - 17, 12, 12);
    const QImage pressed = display.screenshot();
    click(display, row_x, end - 11);
    display.move_pointer(700, 600);
    EXPECT_TRUE(eventually([&] { return display.screenshot().copy(chevron) != pressed.copy(chevron); }, 10s));
    scroll_to_the_end(display);
    display.screenshot().save(
        QString::fromStdString(std::string(VANTREL_SCREENSHOT_DIR "/develop_sections_open_") + GetParam().name + ".png"));

    display.move_pointer(1900, 1060);
    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

INSTANTIATE_TEST_SUITE_P(Photos, VantrelDevelopSections,
                         testing::Values(PhotoCase{"camera.dng", SAMPLE_DNG_TOOL},
                                         PhotoCase{"meadow.jpg", SAMPLE_PHOTO_TOOL}),
                         [](const auto& info) { return info.param.name.substr(0, info.param.name.find('.')); });

}  // namespace develop_sections_test
