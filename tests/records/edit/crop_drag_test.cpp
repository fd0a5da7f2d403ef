/*
 * Drives crop handles with known movements and compares the resulting rectangles. The first tests
 * call the static move_handle with explicit bounds, with and without an enforced ratio. The later
 * ones go through begin_drag, drag_to and end_drag, where the crop's own state decides the ratio
 * and the bounds, and a straightened photo can stop a corner earlier than its bounding box does.
 * Bounds, minimum size and ratio have to hold together in whatever order the limits are met.
 */
#include "records/edit/crop/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace edit = vantrel_core::edit;
namespace crop = vantrel_core::edit::crop;

namespace {

// aspect is an index into the table of ratios, where 0 stands for the photo's own ratio; it has no
// effect on a drag unless locked is set.
edit::Crop photo(edit::Rect rect, float straighten = 0.0f, bool locked = false, std::uint64_t aspect = 0) {
    edit::Crop c;
    c.image = {6000, 4000};
    c.rect = rect;
    c.straighten = straighten;
    c.locked = locked;
    c.aspect = aspect;
    return c;
}

void expect_drag_rect_near(const edit::Rect& got, const edit::Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x0, want.x0, tol);
    EXPECT_NEAR(got.y0, want.y0, tol);
    EXPECT_NEAR(got.x1, want.x1, tol);
    EXPECT_NEAR(got.y1, want.y1, tol);
}

const edit::Rect bounds{0, 0, 6000, 4000};

}  // namespace

TEST(CropDrag, MoveHandleFreeForm) {
    struct Case {
        const char* name;
        std::uint8_t handle;
        float dx, dy;
        edit::Rect want;
    };
    const edit::Rect start{1000, 1000, 1100, 1200};
    // Handles 0 to 7 run clockwise from the top-left corner, with the edges at odd numbers, and 8
    // moves the whole rect. In the first case the left edge would land on 1200, but it has to stay
    // 16 px short of the right edge, so it stops at 1100 - 16 = 1084. A whole move keeps the size:
    // the 100 px wide rect stops at x0 = 6000 - 100 = 5900.
    const Case cases[] = {
        {"left edge past the right edge keeps 16 px", 7, 200, 0, {1084, 1000, 1100, 1200}},
        {"right edge past the left edge keeps 16 px", 3, -500, 0, {1000, 1000, 1016, 1200}},
        {"top edge moves y0 only", 1, 30, -50, {1000, 950, 1100, 1200}},
        {"bottom edge stops at the bounds", 5, 0, 9000, {1000, 1000, 1100, 4000}},
        {"top-left corner clamps to the box", 0, -5000, -5000, {0, 0, 1100, 1200}},
        {"top-right corner", 2, 40, 20, {1000, 1020, 1140, 1200}},
        {"bottom-right corner", 4, 9000, 9000, {1000, 1000, 6000, 4000}},
        {"bottom-left corner", 6, -10, 10, {990, 1000, 1100, 1210}},
        {"whole rect past the right bound stops flush", 8, 9000, 5, {5900, 1005, 6000, 1205}},
        {"whole rect past the top-left", 8, -2000, -2000, {0, 0, 100, 200}},
        {"no such handle", 9, 50, 50, {1000, 1000, 1100, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ratio argument is ignored while enforcing is off, as the non-square results show.
        expect_drag_rect_near(edit::Crop::move_handle(start, c.handle, false, bounds, c.dx, c.dy, 1.0f), c.want);
    }
}

TEST(CropDrag, MoveHandleKeepsTheRatio) {
    struct Case {
        const char* name;
        edit::Rect start;
        std::uint8_t handle;
        float dx, dy;
        edit::Rect want;
    };
    // A corner keeps the opposite corner fixed: dragged 300 right, the width becomes 600 and the
    // height 600 / 1.5 = 400. An edge keeps the centre of the other axis: the top edge raised by
    // 100 gives height 300 and width 450, spread evenly around x = 1150 to 925 and 1375. When one
    // side already touches a bound there is no room to spread evenly, so the rect stays as it is.
    const Case cases[] = {
        {"corner mostly sideways: width leads", {100, 100, 400, 300}, 4, 300, 10, {100, 100, 700, 500}},
        {"corner mostly downwards: height leads", {100, 100, 400, 300}, 4, 10, 300, {100, 100, 850, 600}},
        {"top-left corner keeps the bottom-right", {1000, 1000, 1300, 1200}, 0, -300, 0, {700, 800, 1300, 1200}},
        {"corner limited across by the bounds", {5000, 100, 5300, 300}, 4, 3000, 0, {5000, 100, 6000, 100 + 1000 / 1.5f}},
        {"corner limited down by the bounds", {100, 3500, 400, 3700}, 4, 0, 3000, {100, 3500, 100 + 750, 4000}},
        {"corner never below 16 px high", {100, 100, 400, 300}, 4, -1000, -1000, {100, 100, 124, 116}},
        {"top edge against the left bound", {0, 1000, 300, 1200}, 1, 0, -500, {0, 1000, 300, 1200}},
        {"top edge with room grows centred", {1000, 1000, 1300, 1200}, 1, 0, -100, {925, 900, 1375, 1200}},
        {"bottom edge limited by the room down", {1000, 3800, 1300, 4000}, 5, 0, 500, {1000, 3800, 1300, 4000}},
        {"right edge grows centred vertically", {1000, 1000, 1300, 1200}, 3, 150, 0, {1000, 950, 1450, 1250}},
        {"left edge against the top bound", {1000, 0, 1300, 200}, 7, -300, 0, {1000, 0, 1300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_drag_rect_near(edit::Crop::move_handle(c.start, c.handle, true, bounds, c.dx, c.dy, 1.5f), c.want);
    }
}

TEST(CropDrag, NarrowRectAgainstTheBoundsStaysInside) {
    // Narrower than the minimum size against the bounds: the clamps cross.
    const edit::Rect start{0, 0, 10, 8};
    // With this rect the left edge may not go below 0 nor beyond 10 - 16 = -6, which no value
    // satisfies. The bounds have to win over the minimum size, and the edges may not swap.
    for (std::uint8_t handle = 0; handle <= 8; ++handle)
        for (bool enforced : {false, true})
            for (float d : {-50.0f, 0.0f, 50.0f}) {
                const edit::Rect r = edit::Crop::move_handle(start, handle, enforced, bounds, d, d, 1.5f);
                SCOPED_TRACE(testing::Message() << "handle " << int(handle) << " enforced " << enforced << " d " << d);
                EXPECT_GE(r.x0, 0);
                EXPECT_GE(r.y0, 0);
                EXPECT_LE(r.x1, 6000);
                EXPECT_LE(r.y1, 4000);
                EXPECT_LE(r.x0, r.x1);
                EXPECT_LE(r.y0, r.y1);
            }
}

TEST(CropDrag, DragFollowsThePointer) {
    edit::Crop k = photo({1000, 1000, 1100, 1200});
    EXPECT_FALSE(k.drag_to(5, 5)) << "no drag in progress";
    EXPECT_EQ(k.rect, (edit::Rect{1000, 1000, 1100, 1200}));

    // A placeholder value, set so the test can see begin_drag drop the rect saved for
    // straightening.
    k.straighten_base = edit::Rect{};
    k.begin_drag(7, {1000, 1100});
    EXPECT_FALSE(k.straighten_base.has_value());
    // drag_to takes the pointer's position, not a step. The movement is counted from the point and
    // rect stored by begin_drag: 1200 - 1000 = 200 to the right, clamped to x0 = 1084. Adding up
    // steps from the last rect would lose the clamped part, and returning to the start point would
    // no longer restore the start rect.
    EXPECT_TRUE(k.drag_to(1200, 1100));
    expect_drag_rect_near(k.rect, {1084, 1000, 1100, 1200});
    // The return value tells whether the rect changed, not whether the pointer moved.
    EXPECT_FALSE(k.drag_to(1300, 1100)) << "clamped to the same rect";
    EXPECT_TRUE(k.drag_to(1000, 1100));
    EXPECT_EQ(k.rect, (edit::Rect{1000, 1000, 1100, 1200})) << "back at the start point, back at the start rect";
    EXPECT_FALSE(k.drag_to(1000, 1100));
    k.end_drag();
    EXPECT_FALSE(k.drag.has_value());
}

TEST(CropDrag, RatioOnlyWhenLockedWithAChoice) {
    // "3 : 2" locked keeps the ratio; a choice past the table drags free-form even when locked.
    edit::Crop ratio = photo({100, 100, 400, 300}, 0, true, 4);
    ratio.begin_drag(4, {400, 300});
    // Moved by (300, 10): the ratio turns a width of 600 into a height of 400, whereas the free
    // drag below just adds 10 to the bottom edge.
    ratio.drag_to(700, 310);
    expect_drag_rect_near(ratio.rect, {100, 100, 700, 500});

    edit::Crop free = photo({100, 100, 400, 300}, 0, true, 9);
    free.begin_drag(4, {400, 300});
    free.drag_to(700, 310);
    expect_drag_rect_near(free.rect, {100, 100, 700, 310});

    // "Original" takes the photo's ratio, inverted for portrait.
    edit::Crop original = photo({1000, 1000, 1200, 1300}, 0, true, 0);
    original.portrait = true;
    original.begin_drag(5, {1100, 1300});
    // The height grows from 300 to 600, so at 2 : 3 the width has to become 400.
    original.drag_to(1100, 1600);
    EXPECT_NEAR((original.rect.x1 - original.rect.x0) / (original.rect.y1 - original.rect.y0), 2.0f / 3.0f, 1e-5f);
}

TEST(CropDrag, StraightenedPhotoStopsTheCornerOnItsOutline) {
    edit::Crop k = photo({2000, 1500, 4000, 2500}, 6);
    // Searching back along the movement needs a start rect that passes the inside test.
    ASSERT_TRUE(crop::inside_rotated_image(k, k.rect));
    const edit::Rect box = crop::rotated_bounds(k);
    k.begin_drag(4, {4000, 2500});
    const float dx = 5000, dy = 4000;
    EXPECT_TRUE(k.drag_to(4000 + dx, 2500 + dy));
    EXPECT_TRUE(crop::inside_rotated_image(k, k.rect));
    // The bounding box is wider than the turned photo at this corner's height, so clamping to the
    // box alone would leave the corner outside the picture.
    EXPECT_LT(k.rect.x1, box.x1);
    // Within 2^-20 of the movement of where the corner leaves the photo.
    const float share = 1.0f / (1 << 19);
    edit::Rect further = k.rect;
    further.x1 += dx * share;
    further.y1 += dy * share;
    EXPECT_FALSE(crop::inside_rotated_image(k, further));
    // The fixed corner stays.
    EXPECT_EQ(k.rect.x0, 2000);
    EXPECT_EQ(k.rect.y0, 1500);

    // Without straightening the corner clamps to the bounding box.
    edit::Crop flat = photo({2000, 1500, 4000, 2500});
    flat.begin_drag(4, {4000, 2500});
    flat.drag_to(9000, 9000);
    EXPECT_EQ(flat.rect, (edit::Rect{2000, 1500, 6000, 4000}));
}

TEST(CropDrag, StartOutsideThePhotoLeavesTheMoveAsIs) {
    // A start rect that already fails the inside test isn't searched back.
    edit::Crop k = photo({0, 0, 6000, 4000}, 10);
    k.begin_drag(8, {3000, 2000});
    EXPECT_TRUE(k.drag_to(3010, 2000));
    const edit::Rect box = crop::rotated_bounds(k);
    // The bounding box ends near x = 6302, so the right edge at 6010 still fits and the 10 px
    // movement survives whole.
    EXPECT_NEAR(k.rect.x0, 10, 1e-3f);
    EXPECT_LE(k.rect.x1, box.x1);
}
