// Under Xvfb, in process, with real keys and the window's size set as a window manager sets it:
// at 1100 × 700 the histogram panel leaves the photo its width (the histogram box is left out,
// the shooting details stay in a slim row); at the usual size the box shows at its 240 × 84.
#include "ui/xvfb/exif_photo.hpp"
#include "ui/xvfb/walk_window.hpp"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class XvfbSmallWindow : public tests::WalkWindow {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(walk_in({"B.jpg"})); }

    void resize_to(int width, int height) {
        input->x.resize_window(static_cast<std::uint32_t>(window->winId()), width, height);
        ASSERT_TRUE(test_support::spin_until([&] { return window->width() == width && window->height() == height; }, 10s));
        // The canvas follows, the photo is fitted again and drawn.
        QTest::qWait(1500);
    }
};

TEST_F(XvfbSmallWindow, TheHistogramLeavesThePhotoItsWidthAtASmallWindow) {
    tests::write_shooting_photo(photos / "A.jpg", 1800, 1200);
    editor::navigation::open_folder(cell, photos, std::nullopt);
    ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == 2; }, 60s));
    library().focus_photo_at(0);
    ASSERT_NO_FATAL_FAILURE(to_editor());
    ASSERT_TRUE(test_support::spin_until([&] { return editor().shooting_info()->count() > 0; }, 20s));
    QTest::qWait(800);  // the photo fades in

    // The usual size: the box at 240 × 84 and the shooting row under it.
    QQuickItem* box = shown("histogram_box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), 240);
    EXPECT_EQ(box->height(), 84);
    keep_shot("small_window_1360.png");

    ASSERT_NO_FATAL_FAILURE(resize_to(1100, 700));
    const QImage shot = window->grabWindow();
    keep_shot(shot, "small_window_1100.png");
    EXPECT_EQ(shown("histogram_box"), nullptr) << "the histogram box over the photo";
    QQuickItem* frame = shown("histogram_frame");
    ASSERT_NE(frame, nullptr) << "the shooting details";
    // A slim row where the 108 px panel was.
    EXPECT_LE(frame->height(), 40);

    // A photo without shooting details: no panel at all.
    input->key(tests::keysym::right);
    ASSERT_TRUE(test_support::spin_until(
        [&] { return editor().shooting_info()->count() == 0 && window->photo_state() == 3; }, 60s));
    QTest::qWait(500);
    EXPECT_EQ(shown("histogram_frame"), nullptr);
    keep_shot("small_window_1100_plain.png");

    // Back at the usual size the box returns.
    ASSERT_NO_FATAL_FAILURE(resize_to(1360, 860));
    EXPECT_NE(shown("histogram_box"), nullptr);
}

}  // namespace
}  // namespace vantrel
