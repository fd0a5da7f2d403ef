// Under Xvfb: vantrel shows a 1800 x 600 panorama with Fit. Every change of the window's size
// refits the photo to the new canvas, made smaller and made larger, without a visit to the
// library: it spans the canvas beside the develop panel, centred there.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/photo_extent.hpp"
#include "ui/xvfb/pointer_steps.hpp"

#include <QImage>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace fit_resize_test {

using namespace std::chrono_literals;
using vantrel::tests::eventually;
using vantrel::tests::Extent;

// The develop panel's column on the right: 300 px and its margins.
constexpr int kPanel = 312;

Extent photo_in(const QImage& shot, int width, int height) {
    return vantrel::tests::photo_extent(shot, (width - kPanel) / 2, height / 2, width - kPanel, height - 40);
}

// The panorama fills the canvas left of the panel from side to side but for the canvas's margins
// (about 32 px a side, so 9/10 of a 688 px canvas at the most), centred there. A photo left at the
// scale of another size is either wider than the canvas or well short of 85 % of it.
bool fitted(const Extent& e, int width) {
    const int canvas = width - kPanel;
    const int left_gap = e.left, right_gap = canvas - e.right;
    return e.width() > canvas * 17 / 20 && std::abs(left_gap - right_gap) < 30 && e.right < canvas;
}

TEST(VantrelFitResize, FitFollowsEveryWindowSize) {
    test_support::TempFolder folder;
    ASSERT_TRUE(vantrel::tests::write_sample_photos(folder.path(), {"wide.jpg"}, 1800, 600, SAMPLE_PHOTO_TOOL));
    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({(folder.path() / "wide.jpg").string()}, env);
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child, "wide.jpg \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();
    ASSERT_TRUE(eventually([&] { return fitted(photo_in(display.screenshot(), 1360, 860), 1360); }, 30s))
        << child.err_so_far();

    const auto resized_to = [&](int width, int height, const char* name) {
        display.resize_window(*window, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        Extent e;
        const bool ok = eventually([&] { return fitted(e = photo_in(display.screenshot(), width, height), width); }, 10s);
        vantrel::tests::settled_screen(display).copy(0, 0, width, height)
            .save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + QString::fromLatin1(name));
        return testing::AssertionResult(ok) << name << ": photo from " << e.left << " to " << e.right;
    };
    EXPECT_TRUE(resized_to(1000, 700, "fit_resize_smaller.png"));
    EXPECT_TRUE(resized_to(1700, 1000, "fit_resize_larger.png"));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace fit_resize_test
