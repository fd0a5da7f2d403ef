// Under Xvfb, in process, with the real pointer: in spot removal (Q) a click on the photo adds a
// spot; clicks beside it (the empty column under the spot panel, the margin left of the panel,
// the black border beside the photo) add none, nor does a double click in the column.
#include "ui/xvfb/photo_extent.hpp"
#include "ui/xvfb/walk_window.hpp"

#include "app/ui/globals/heal_state.hpp"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

class XvfbSpotClicks : public tests::WalkWindow {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(walk_in({"A.jpg"})); }

    ui::globals::HealState& heal() { return globals().get<ui::globals::HealState>(); }
    std::size_t spots() { return cell->borrow()->edit.spots.size(); }

    // A press and release of the left button at a point of the window, through the X server.
    void click_at(QPointF p) { input->click(window->contentItem(), p); }
    void double_click_at(QPointF p) {
        const QPoint at = window->mapToGlobal(p.toPoint());
        input->x.move_pointer(at.x(), at.y());
        QTest::qWait(60);
        for (int i = 0; i < 2; ++i) {
            input->x.press_button(1);
            QTest::qWait(30);
            input->x.release_button(1);
            QTest::qWait(60);
        }
        QTest::qWait(400);
    }
};

TEST_F(XvfbSpotClicks, OnlyAClickOnThePhotoAddsASpot) {
    ASSERT_NO_FATAL_FAILURE(to_editor());
    QTest::qWait(800);  // the photo fades in
    input->key('q');
    ASSERT_TRUE(test_support::spin_until([&] { return heal().tool_active(); }, 10s));
    QTest::qWait(500);

    QQuickItem* layer = shown("pointer_area");
    QQuickItem* panel = shown("spot_removal_panel");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(panel, nullptr);
    const QRectF view = tests::scene_rect(layer);
    const double canvas_width = layer->parentItem()->property("canvas_width").toDouble();
    const double canvas_height = layer->parentItem()->property("canvas_height").toDouble();
    const QRectF column = tests::scene_rect(panel);
    ASSERT_GT(canvas_width, 300);
    ASSERT_LT(view.left() + canvas_width, column.left()) << "the margin left of the panel";
    ASSERT_LT(column.bottom() + 200, view.top() + canvas_height) << "room under the panel";

    // The photo's extent across the canvas's middle row: the black border lies left of it.
    const QImage shot = window->grabWindow();
    const int mid_y = static_cast<int>(view.top() + canvas_height / 2);
    const tests::Extent photo =
        tests::photo_extent(shot, static_cast<int>(view.left() + canvas_width / 2), mid_y,
                            static_cast<int>(view.left() + canvas_width), static_cast<int>(view.top() + canvas_height));
    ASSERT_GT(photo.left, view.left() + 30) << "a border beside the photo";

    const struct {
        const char* where;
        QPointF at;
    } beside[] = {
        {"the margin left of the panel", {view.left() + canvas_width + 6, view.top() + 300}},
        {"the column under the panel", {column.center().x(), view.top() + canvas_height - 120}},
        {"the column's foot", {column.center().x(), view.top() + canvas_height - 8}},
        {"the border left of the photo", {view.left() + 15, static_cast<double>(mid_y)}},
        {"the border by the photo's edge", {photo.left - 6.0, static_cast<double>(mid_y)}},
    };
    for (const auto& b : beside) {
        ASSERT_TRUE(view.contains(b.at)) << b.where;
        click_at(b.at);
        EXPECT_EQ(spots(), 0u) << b.where << " at " << b.at.x() << ", " << b.at.y();
    }
    double_click_at({column.center().x(), view.top() + canvas_height - 160});
    EXPECT_EQ(spots(), 0u) << "a double click in the column under the panel";
    keep_shot("spot_clicks_beside.png");

    // On the photo a click adds one, near its edge too.
    click_at({(photo.left + photo.right) / 2.0, static_cast<double>(mid_y)});
    EXPECT_TRUE(test_support::spin_until([&] { return spots() == 1; }, 5s)) << spots();
    click_at({photo.left + 4.0, static_cast<double>(mid_y) - 60});
    EXPECT_TRUE(test_support::spin_until([&] { return spots() == 2; }, 5s)) << spots();
    keep_shot("spot_clicks_on_photo.png");
}

}  // namespace
}  // namespace vantrel
