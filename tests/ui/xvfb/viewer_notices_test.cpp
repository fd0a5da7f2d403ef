// Under Xvfb: the develop canvas's notices over a photo (the opening status, the clipping legend
// stacked under it) and its prompt when the photo can't be opened.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"

#include <QColor>

#include <chrono>
#include <fstream>
#include <vector>
#include <thread>

namespace viewer_notices_test {

using namespace std::chrono_literals;

using vantrel::tests::eventually;

// The pill's fill, #171715 at alpha 0xed, over the canvas or a photo.
bool pill_face(QColor c) { return std::abs(c.red() - 0x16) <= 2 && std::abs(c.green() - 0x16) <= 2 && std::abs(c.blue() - 0x14) <= 2; }

TEST(VantrelNotices, StatusPillOverTheOpeningPhoto) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    std::filesystem::create_directories(config / "vantrel");
    const auto photo = folder.path() / "dunes.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 1800 1200 >/dev/null").c_str()), 0);
    auto env = vantrel_child::environment(
        {{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()}}, {"VANTREL_DISPLAY_CHECK"});
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    std::optional<std::uint32_t> window;
    ASSERT_TRUE(eventually([&] {
        return (window = display.find_window("dunes.jpg \u2014 VANTReL")).has_value() || !child.running();
    }, 30s)) << child.err_so_far();
    ASSERT_TRUE(window) << child.err_so_far();

    // A status pill stands in the top band of the canvas while the opening's status shows.
    QImage shot;
    int pill_row = -1;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        if (shot.isNull()) return false;
        for (int y = 40; y < 160 && pill_row < 0; ++y) {
            int run = 0;
            for (int x = 100; x < shot.width() - 100; ++x) {
                run = pill_face(QColor(shot.pixel(x, y))) ? run + 1 : 0;
                if (run >= 60) {
                    pill_row = y;
                    break;
                }
            }
        }
        return pill_row >= 0;
    }, 20s)) << child.err_so_far();
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/viewer_notices_vantrel.png"));
    // Let the photo settle and keep a second look.
    std::this_thread::sleep_for(1500ms);
    display.screenshot().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/viewer_notices_vantrel_later.png"));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

// How many pixels of a row within the top band are close to a colour.
int count_near(const QImage& shot, QColor want, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c(shot.pixel(x, y));
            n += std::abs(c.red() - want.red()) <= 6 && std::abs(c.green() - want.green()) <= 6 &&
                 std::abs(c.blue() - want.blue()) <= 6;
        }
    return n;
}

// How many saturated pixels of the rows have a hue in [from, to] degrees.
int count_hue(const QImage& shot, int from, int to, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c(shot.pixel(x, y));
            n += c.hsvSaturation() > 100 && c.value() > 120 && c.hsvHue() >= from && c.hsvHue() <= to;
        }
    return n;
}

// The top rows of the dark pills in the canvas's top band (below the title bar), from the top down.
std::vector<int> pill_tops(const QImage& shot) {
    std::vector<int> tops;
    bool in_pill = false;
    for (int y = 52; y < 240; ++y) {
        int face = 0;
        for (int x = 20; x < shot.width() - 340; ++x) face += pill_face(QColor(shot.pixel(x, y)));
        const bool row_in_pill = face >= 100;
        if (row_in_pill && !in_pill) tops.push_back(y);
        in_pill = row_in_pill;
    }
    return tops;
}

// J over a loaded photo puts the clipping legend's pill, with its red and blue squares, in the
// top band of the canvas; J again takes it away.
TEST(VantrelNotices, ClippingLegendFollowsTheShortcut) {
    test_support::TempFolder folder;
    ASSERT_TRUE(vantrel::tests::write_sample_photos(folder.path(), {"cliffs.jpg"}, 1800, 1200, SAMPLE_PHOTO_TOOL));
    vantrel_child::Child child({(folder.path() / "cliffs.jpg").string()}, vantrel::tests::own_folder_environment(folder.path()));
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child, "cliffs.jpg \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();
    // The photo's blue sky fills the top of the canvas once it is developed.
    ASSERT_TRUE(eventually([&] {
        const QImage shot = display.screenshot();
        return !shot.isNull() && count_hue(shot, 200, 240, 120, 220) >= 5000;
    }, 30s)) << child.err_so_far();

    const auto status_tops = pill_tops(display.screenshot());
    const QColor highlights(0xff, 0x29, 0x29), shadows(0x29, 0x6b, 0xff);
    const auto j = display.key_code(0x6a);
    ASSERT_TRUE(j);
    display.move_pointer(500, 430);
    display.press_key(*j);
    display.release_key(*j);
    QImage shot;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return count_near(shot, highlights, 40, 200) >= 40 && count_near(shot, shadows, 40, 200) >= 40;
    }, 20s)) << child.err_so_far();
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/viewer_clipping_legend.png"));
    // Pills stand 42 px apart: while the opening's status is still shown it tops the stack and the
    // legend's squares sit in the second place; once it has gone by itself, in the first. (Shadows
    // blur the pills' edges: the place is a band.)
    ASSERT_FALSE(status_tops.empty());
    int square_row = -1;
    for (int y = 40; y < 200 && square_row < 0; ++y)
        if (count_near(shot, highlights, y, y + 1) > 0) square_row = y;
    const bool status_shown = pill_tops(shot).size() > 1;
    const int place = status_tops[0] + (status_shown ? 42 : 0);
    EXPECT_GE(square_row, place) << status_shown;
    EXPECT_LE(square_row, place + 34) << status_shown;

    display.press_key(*j);
    display.release_key(*j);
    EXPECT_TRUE(eventually([&] {
        shot = display.screenshot();
        return count_near(shot, highlights, 40, 200) < 10;
    }, 20s));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

// A photo that can't be opened leaves the develop view's prompt: the accent sun tile and the
// red error box below the buttons.
TEST(VantrelNotices, FailedOpenShowsThePromptWithItsError) {
    test_support::TempFolder folder;
    const auto photo = folder.path() / "broken.jpg";
    std::ofstream(photo, std::ios::binary) << std::string(3000, '\x5a');
    vantrel_child::Child child({photo.string()}, vantrel::tests::own_folder_environment(folder.path()));
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    // A photo that failed to open names no file in the title.
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();
    // The sun in the accent orange above, the error box's red warning sign and border below.
    QImage shot;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && count_hue(shot, 30, 45, 250, 450) >= 30 && count_hue(shot, 340, 360, 500, 700) >= 30;
    }, 30s)) << child.err_so_far();
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/viewer_open_prompt.png"));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace viewer_notices_test
