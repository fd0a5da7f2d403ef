// Under Xvfb: vantrel opening a photo shows the develop canvas's notices over it: the opening
// status in a dark pill centred in the width the develop panel leaves free.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"

#include <QColor>

#include <chrono>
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

}  // namespace viewer_notices_test
