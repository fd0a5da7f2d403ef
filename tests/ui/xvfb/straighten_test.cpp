// Under Xvfb, in process, with the real pointer: straightening follows the pointer as the crop's
// geometry says (the angle the pointer turns about the crop's centre, to a tenth of a degree), and
// on a straightened photo a mask lands where the pointer is: a radial mask dragged out from a mark
// on screen is centred on that mark in the photo.
#include "ui/xvfb/walk_window.hpp"

#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/masks_state.hpp"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace key = tests::keysym;

// A dark grey photo with one white square, whose centre is easy to find wherever it is drawn.
const QPoint marker_centre(430, 110);
void write_marker_photo(const fs::path& path) {
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(QColor(60, 60, 60));
    QPainter(&photo).fillRect(QRect(marker_centre - QPoint(12, 12), QSize(24, 24)), Qt::white);
    ASSERT_TRUE(photo.save(QString::fromStdString(path.string())));
}

// The centre of the white square's pixels within `area` of the picture.
std::optional<QPointF> marker_in(const QImage& picture, QRect area) {
    double x = 0, y = 0;
    int n = 0;
    area = area.intersected(picture.rect());
    for (int j = area.top(); j <= area.bottom(); ++j)
        for (int i = area.left(); i <= area.right(); ++i) {
            const QColor c = picture.pixelColor(i, j);
            if (c.red() > 248 && c.green() > 248 && c.blue() > 248) {
                x += i;
                y += j;
                ++n;
            }
        }
    if (n < 20) return std::nullopt;
    return QPointF(x / n, y / n);
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

class XvfbStraighten : public tests::WalkWindow {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(walk_in({"A.jpg"}));
        ASSERT_NO_FATAL_FAILURE(write_marker_photo(photos / "B.png"));
        editor::navigation::open_folder(cell, photos, std::nullopt);
        ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == 2; }, 60s));
        library().focus_photo_at(1);
    }

    ui::globals::CropState& crop() { return globals().get<ui::globals::CropState>(); }
    ui::globals::MasksState& masks() { return globals().get<ui::globals::MasksState>(); }

    // A left-button drag through the X server from `from` by `by`, in a few steps (scene points).
    void drag(QPointF from, QPointF by) {
        const auto at = [&](QPointF p) { return window->mapToGlobal(p.toPoint()); };
        const QPoint start = at(from);
        input->x.move_pointer(start.x(), start.y());
        QTest::qWait(80);
        input->x.press_button(1);
        QTest::qWait(80);
        for (int i = 1; i <= 7; ++i) {
            const QPoint p = at(from + by * (i / 7.0));
            input->x.move_pointer(p.x(), p.y());
            QTest::qWait(60);
        }
        input->x.release_button(1);
        QTest::qWait(300);
    }
};

TEST_F(XvfbStraighten, TheKnobTurnsThePhotoByThePointersAngleAndMasksLandUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(to_editor());
    input->key('r');
    ASSERT_TRUE(test_support::spin_until([&] { return crop().tool_open(); }, 10s));
    QTest::qWait(500);

    // A 14 px drag of the knob to the right: the straighten angle is the angle the pointer turned
    // about the crop's centre.
    QQuickItem* knob = shown("knob_area");
    QQuickItem* frame = shown("crop_frame");
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(frame, nullptr);
    const QPointF centre = tests::scene_rect(frame).center();
    const QPointF grip = tests::scene_rect(knob).center();
    drag(grip, {14, 0});
    const double turned = degrees(std::atan2(grip.y() - centre.y(), grip.x() + 14 - centre.x()) -
                                  std::atan2(grip.y() - centre.y(), grip.x() - centre.x()));
    EXPECT_NEAR(crop().straighten(), std::round(turned * 10) / 10, 0.11)
        << "the pointer turned " << turned << "° about the crop's centre " << centre.x() << ", " << centre.y();
    keep_shot("straighten_14px.png");

    // Further, to some 8°, and done.
    QQuickItem* again = shown("knob_area");
    const QPointF grip2 = tests::scene_rect(again).center();
    const double radius = std::hypot(grip2.x() - centre.x(), grip2.y() - centre.y());
    drag(grip2, {radius * std::tan(6.0 * std::numbers::pi / 180.0), 0});
    const float angle = crop().straighten();
    EXPECT_GT(angle, 5.0f);
    input->rest_pointer();
    input->key(key::enter);
    ASSERT_TRUE(test_support::spin_until([&] { return !crop().tool_open(); }, 10s));
    QTest::qWait(1000);

    // The square on screen.
    QQuickItem* canvas = shown("editor_view");
    const QImage shot = window->grabWindow();
    keep_shot(shot, "straighten_done.png");
    const auto on_screen = marker_in(shot, tests::scene_rect(canvas).toRect().adjusted(0, 0, -330, 0));
    ASSERT_TRUE(on_screen);

    // A radial mask dragged out from the square on screen is centred on the square in the photo.
    input->key('m');
    ASSERT_TRUE(test_support::spin_until([&] { return masks().tool_open(); }, 10s));
    QTest::qWait(300);
    input->click(tests::item_below(shown("radial_tile"), QStringLiteral("touch")));
    ASSERT_TRUE(test_support::spin_until([&] { return masks().selected_layer() >= 0; }, 10s));
    drag(*on_screen, {40, 0});
    keep_shot("straighten_radial_mask.png");
    const auto edit = cell->borrow()->edit;
    ASSERT_FALSE(edit.masks.empty());
    const auto* radial = std::get_if<vantrel_core::edit::MaskShape::Radial>(&edit.masks.back().shape.value);
    ASSERT_NE(radial, nullptr);
    const double cx = radial->center[0] * 600, cy = radial->center[1] * 400;
    EXPECT_NEAR(cx, marker_centre.x(), 2) << "the mask's centre, in the photo";
    EXPECT_NEAR(cy, marker_centre.y(), 2) << "the mask's centre, in the photo";

    // A linear mask drawn straight down the screen: its handles sit where the drag began and
    // ended, not turned by the straighten angle.
    input->click(tests::item_below(shown("linear_tile"), QStringLiteral("touch")));
    ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->edit.masks.size() == 2; }, 10s));
    const QPointF from = *on_screen + QPointF(-200, 40), by(0, 160);
    drag(from, by);
    keep_shot("straighten_linear_mask.png");
    const auto handles = tests::items_named(window->contentItem(), QStringLiteral("handle_disc"));
    const auto near_to = [&](QPointF p) {
        return std::any_of(handles.begin(), handles.end(), [&](QQuickItem* h) {
            const QPointF c = tests::scene_rect(h).center();
            return std::hypot(c.x() - p.x(), c.y() - p.y()) < 3;
        });
    };
    EXPECT_TRUE(near_to(from)) << "a handle where the drag began";
    EXPECT_TRUE(near_to(from + by)) << "a handle where the drag ended";
}

}  // namespace
}  // namespace vantrel
