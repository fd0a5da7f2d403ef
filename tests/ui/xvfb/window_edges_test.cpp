// Under Xvfb: vantrel's own window frame. A left press on the window's edge reaches the window
// system's interactive resize (with no window manager to take it, the request is refused and the
// refusal logged); a right press there and a left press inside the window ask for nothing. The
// window's corners are see-through when it has an alpha channel.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>

#include <chrono>
#include <thread>

namespace window_edges {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void click(vantrel::tests::XDisplay& display, int x, int y, std::uint8_t button) {
    display.move_pointer(x, y);
    std::this_thread::sleep_for(100ms);
    display.press_button(button);
    std::this_thread::sleep_for(100ms);
    display.release_button(button);
    std::this_thread::sleep_for(300ms);
}

TEST(WindowEdges, OnlyALeftPressOnTheEdgeAsksTheWindowSystemToResize) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    std::filesystem::create_directories(config);
    const auto photos = folder.path() / "photos";
    ASSERT_TRUE(vantrel::tests::write_sample_photos(photos, {"a.jpg", "b.jpg"}, 600, 400, SAMPLE_PHOTO_TOOL));
    auto env = vantrel_child::environment({{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()}},
                                          {"VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS"});
    vantrel_child::Child child({photos.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();
    // Drawn: the title bar's colour under its left end.
    ASSERT_TRUE(eventually([&] { return vantrel::tests::within_levels(QColor(display.screenshot().pixel(40, 30)), QColor(0x14, 0x14, 0x12)); }, 20s))
        << child.err_so_far();

    const QImage own = display.window_pixels(*window);
    if (own.hasAlphaChannel()) {
        EXPECT_EQ(qAlpha(own.pixel(0, 0)), 0) << "the rounded corner shows through";
        EXPECT_EQ(qAlpha(own.pixel(40, 30)), 255);
    }

    const std::string refused = "Window resize failed";
    click(display, 2, 400, 3);  // right button on the left edge
    click(display, 600, 400, 1);  // left button inside the window
    EXPECT_EQ(count_of(child.err_so_far(), refused), 0u) << child.err_so_far();
    click(display, 2, 400, 1);  // left button on the left edge
    EXPECT_TRUE(eventually([&] { return count_of(child.err_so_far(), refused) == 1; }, 15s)) << child.err_so_far();

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace window_edges
