/*
 * Checks the geometry behind the crop tool: whether a rect lies on the turned photo, its bounding
 * box, fitting, target ratios, and the operations that change a crop in place. Coordinates are
 * pixels of the unturned photo, and turns go about its centre, so a turned photo's box can have
 * negative edges. Expected values are mostly worked out by hand for a 6000 by 4000 photo. Several
 * tests also set drag or straighten_base first, to see which operations discard that temporary
 * state.
 */
#include "records/edit/crop/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace edit = vantrel_core::edit;
namespace crop = vantrel_core::edit::crop;

namespace {

edit::Crop photo(float w, float h, edit::Rect rect, std::uint8_t quarter = 0, float straighten = 0.0f) {
    edit::Crop c;
    c.image = {w, h};
    c.rect = rect;
    c.quarter = quarter;
    c.straighten = straighten;
    // Set explicitly, so a test that wants a ratio enforced has to lock the crop itself.
    c.locked = false;
    return c;
}

float width(const edit::Rect& r) { return r.x1 - r.x0; }
float height(const edit::Rect& r) { return r.y1 - r.y0; }

void expect_rect_near(const edit::Rect& got, const edit::Rect& want, float tol) {
    EXPECT_NEAR(got.x0, want.x0, tol);
    EXPECT_NEAR(got.y0, want.y0, tol);
    EXPECT_NEAR(got.x1, want.x1, tol);
    EXPECT_NEAR(got.y1, want.y1, tol);
}

}  // namespace

TEST(CropGeometry, InsideTestTolerance) {
    struct Case {
        const char* name;
        float straighten;
        edit::Rect rect;
        bool inside;
    };
    // The tolerance lies between 0.005 and 0.02 px, enough to absorb float rounding at the edges.
    // NaN has to count as outside, although comparisons with it give false in both directions.
    const Case cases[] = {
        {"whole photo", 0, {0, 0, 600, 400}, true},
        {"past the right edge by 0.005", 0, {0, 0, 600.005f, 400}, true},
        {"before the left edge by 0.005", 0, {-0.005f, 0, 100, 100}, true},
        {"past the bottom edge by 0.02", 0, {0, 0, 600, 400.02f}, false},
        {"before the top edge by 0.02", 0, {0, -0.02f, 100, 100}, false},
        {"whole photo straightened", 5, {0, 0, 600, 400}, false},
        {"small centre rect straightened", 5, {250, 150, 350, 250}, true},
        {"not a number", 0, {std::numeric_limits<float>::quiet_NaN(), 0, 10, 10}, false},
    };
    for (const Case& c : cases) {
        const edit::Crop k = photo(600, 400, c.rect, 0, c.straighten);
        EXPECT_EQ(crop::inside_rotated_image(k, c.rect), c.inside) << c.name;
    }
}

TEST(CropGeometry, RotatedBounds) {
    struct Case {
        std::uint8_t quarter;
        float straighten;
        edit::Rect want;
    };
    // The factor converts degrees to radians.
    const float s = std::sin(10.0f * 0.017453292f), co = std::cos(10.0f * 0.017453292f);
    // Half the size of the box around a turned rectangle, about 3301.7 by 2490.6 here. Mirroring
    // the angle leaves the box unchanged, so +10 and -10 share one expectation. For a single
    // quarter turn the half sizes just swap to 2000 by 3000 around (3000, 2000), hence the top
    // edge at -1000.
    const float hw = 3000 * co + 2000 * s, hh = 3000 * s + 2000 * co;
    const Case cases[] = {
        {0, 0, {0, 0, 6000, 4000}},
        {1, 0, {1000, -1000, 5000, 5000}},
        {2, 0, {0, 0, 6000, 4000}},
        {3, 0, {1000, -1000, 5000, 5000}},
        {0, 10, {3000 - hw, 2000 - hh, 3000 + hw, 2000 + hh}},
        {0, -10, {3000 - hw, 2000 - hh, 3000 + hw, 2000 + hh}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quarter " << int(c.quarter) << " straighten " << c.straighten);
        expect_rect_near(crop::rotated_bounds(photo(6000, 4000, {}, c.quarter, c.straighten)), c.want, 0.01f);
    }
    // The centre is half the whole-pixel size, so a fractional size turns about it.
    const edit::Rect odd = crop::rotated_bounds(photo(101.5f, 50, {}, 2));
    expect_rect_near(odd, {-0.5f, 0, 101, 50}, 1e-3f);
}

TEST(CropGeometry, FitKeepsARectInsideAndShrinksOneOutside) {
    const edit::Crop straight = photo(600, 400, {});
    const edit::Rect inside{10.25f, 20.5f, 300.75f, 399.99f};
    const edit::Rect same = crop::fits_rotated_image(straight, inside);
    // Exact equality: a rect that already fits has to come back untouched, not recomputed with
    // rounding.
    EXPECT_EQ(same, inside);

    // Wholly outside the photo: centred on the photo's centre, proportions kept, the largest
    // such rect within 2^-24 of its scale.
    const edit::Crop turned = photo(600, 400, {}, 0, 10);
    // Its centre, (5400, 5200), is off the photo, so shrinking around it could never succeed; the
    // photo's centre takes over.
    const edit::Rect far{5000, 5000, 5800, 5400};
    const edit::Rect fit = crop::fits_rotated_image(turned, far);
    EXPECT_NEAR((fit.x0 + fit.x1) / 2, 300, 1e-3f);
    EXPECT_NEAR((fit.y0 + fit.y1) / 2, 200, 1e-3f);
    EXPECT_NEAR(width(fit) / height(fit), 2.0f, 1e-4f);
    EXPECT_TRUE(crop::inside_rotated_image(turned, fit));
    // A rect only 0.1 percent larger must already fail, which shows that the fit is as large as it
    // can be.
    EXPECT_FALSE(crop::inside_rotated_image(turned, crop::centred_rect({300, 200}, width(fit) * 1.001f, height(fit) * 1.001f)));

    // A centre on the photo anchors the shrinking there.
    const edit::Rect big{200, 100, 800, 500};
    const edit::Rect anchored = crop::fits_rotated_image(straight, big);
    EXPECT_NEAR((anchored.x0 + anchored.x1) / 2, 500, 1e-3f);
    EXPECT_NEAR((anchored.y0 + anchored.y1) / 2, 300, 1e-3f);
    EXPECT_NEAR(anchored.x1, 600, 0.02f);
}

TEST(CropGeometry, TargetRatios) {
    struct Case {
        std::uint64_t aspect;
        bool portrait;
        float w, h;
        std::optional<float> want;
    };
    // Index 0 divides the longer side by the shorter, so a 4000 by 6000 photo also gives 1.5 until
    // portrait inverts it. Index 8 is past the table and yields no ratio.
    const Case cases[] = {
        {0, false, 6000, 4000, 1.5f},     {0, false, 4000, 6000, 1.5f},  {0, true, 4000, 6000, 1 / 1.5f},
        {1, false, 6000, 4000, 1.0f},     {2, false, 1, 1, 1.25f},       {3, true, 1, 1, 5.0f / 7.0f},
        {4, false, 1, 1, 1.5f},           {5, false, 1, 1, 4.0f / 3.0f}, {6, false, 1, 1, 16.0f / 9.0f},
        {7, true, 1, 1, 10.0f / 16.0f},   {8, false, 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        edit::Crop k = photo(c.w, c.h, {});
        k.aspect = c.aspect;
        k.portrait = c.portrait;
        const auto got = crop::target_ratio(k);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.aspect;
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.want) << c.aspect;
        }
        // target_ratio answers for a chosen aspect even when unlocked, while enforced_ratio needs
        // the lock as well.
        EXPECT_FALSE(crop::enforced_ratio(k).has_value()) << "unlocked crops enforce nothing";
    }
    EXPECT_EQ(crop::aspect_choices[0].label, "Original");
    EXPECT_EQ(crop::aspect_choices[7].label, "16 : 10");
}

TEST(CropGeometry, ApplyAspect) {
    edit::Crop square = photo(6000, 4000, {0, 0, 6000, 4000});
    square.locked = true;
    square.aspect = 1;
    square.apply_aspect();
    // A square of the same area would have sides of about 4899, more than the height of 4000, so
    // it is limited to 4000 and stays centred on x = 3000.
    expect_rect_near(square.rect, {1000, 0, 5000, 4000}, 0.01f);

    // The area is kept where the bounds allow, and the rect is shifted back into them.
    edit::Crop wide = photo(6000, 4000, {5500, 100, 5950, 700});
    wide.locked = true;
    wide.aspect = 6;
    wide.apply_aspect();
    EXPECT_NEAR(width(wide.rect) * height(wide.rect), 450.0f * 600.0f, 1.0f);
    EXPECT_NEAR(width(wide.rect) / height(wide.rect), 16.0f / 9.0f, 1e-4f);
    // At 16 : 9 the area of 270,000 makes the rect about 693 px wide. Centred on x = 5725 it would
    // reach 6071, so it is moved left until it ends at 6000.
    EXPECT_NEAR(wide.rect.x1, 6000, 0.01f);

    // On a straightened photo the result is fitted inside the turned outline.
    edit::Crop turned = photo(6000, 4000, {0, 0, 6000, 4000}, 0, 8);
    turned.locked = true;
    turned.aspect = 4;
    turned.portrait = true;
    turned.apply_aspect();
    EXPECT_TRUE(crop::inside_rotated_image(turned, turned.rect));
    // Fitting shrinks both sides by one factor, so the ratio survives the step that brings the
    // rect inside.
    EXPECT_NEAR(width(turned.rect) / height(turned.rect), 2.0f / 3.0f, 1e-4f);

    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type. Unlocking, or an index past the table, must make apply_aspect leave the rect
    // alone.
    for (auto change : {+[](edit::Crop& c) { c.locked = false; }, +[](edit::Crop& c) { c.aspect = 8; }}) {
        edit::Crop k = photo(6000, 4000, {10, 20, 3000, 1000});
        k.locked = true;
        k.aspect = 1;
        change(k);
        const edit::Rect before = k.rect;
        k.apply_aspect();
        EXPECT_EQ(k.rect, before);
    }
}

TEST(CropGeometry, TogglePortrait) {
    edit::Crop free = photo(6000, 4000, {1500, 1500, 4500, 2500});
    free.toggle_portrait();
    EXPECT_TRUE(free.portrait);
    // Without a ratio the sides are swapped around the centre: 3000 by 1000 at (3000, 2000)
    // becomes 1000 by 3000.
    expect_rect_near(free.rect, {2500, 500, 3500, 3500}, 0.01f);

    // Too tall once swapped: shrunk by the bounds, centre kept.
    edit::Crop tall = photo(6000, 4000, {0, 1000, 6000, 3000});
    tall.straighten_base = edit::Rect{};
    tall.toggle_portrait();
    EXPECT_FALSE(tall.straighten_base.has_value());
    EXPECT_NEAR(height(tall.rect), 4000, 0.01f);
    // Swapping gives 2000 by 6000; the height is cut to 4000 and the width shrinks by the same
    // factor to about 1333.
    EXPECT_NEAR(width(tall.rect), 4000.0f * 2000.0f / 6000.0f, 0.01f);

    edit::Crop locked = photo(6000, 4000, {0, 0, 6000, 4000});
    locked.locked = true;
    locked.aspect = 4;
    locked.toggle_portrait();
    // A locked 3 : 2 turns into 2 : 3, because portrait is flipped before the ratio is applied.
    EXPECT_NEAR(width(locked.rect) / height(locked.rect), 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(height(locked.rect), 4000, 0.01f);
}

TEST(CropGeometry, Rescaled) {
    edit::Crop k = photo(6000, 4000, {600, 400, 3000, 2000}, 1, 3);
    k.aspect = 5;
    k.drag = edit::CropDrag{2, {}, {1, 1}};
    k.straighten_base = edit::Rect{};

    const edit::Crop same = k.rescaled(6000, 4000);
    EXPECT_TRUE(same.drag.has_value()) << "an unchanged size returns the crop as it is";

    const edit::Crop half = k.rescaled(3000, 2000);
    expect_rect_near(half.rect, {300, 200, 1500, 1000}, 1e-3f);
    EXPECT_EQ(half.image, (edit::Pair{3000, 2000}));
    EXPECT_EQ(half.aspect, 5u);
    EXPECT_EQ(half.quarter, 1);
    EXPECT_EQ(half.straighten, 3);
    // The drag and the saved rect hold positions in the old pixel size, so they are dropped, while
    // turn, angle and aspect don't depend on size and are kept.
    EXPECT_FALSE(half.drag || half.straighten_base);

    // A zero size counts as 1, which avoids dividing by zero: the factors become 10 and 20.
    const edit::Crop from_nothing = photo(0, 0, {1, 2, 3, 4}).rescaled(10, 20);
    expect_rect_near(from_nothing.rect, {10, 40, 30, 80}, 1e-5f);
}

TEST(CropGeometry, EqualityComparesTheSerialisedFieldsOnly) {
    edit::Crop a = photo(600, 400, {1, 2, 3, 4});
    edit::Crop b = a;
    b.drag = edit::CropDrag{};
    b.straighten_base = edit::Rect{};
    EXPECT_EQ(a, b);
    // Negative zero equals zero, so the sign alone doesn't make two crops differ.
    b.straighten = -0.0f;
    EXPECT_EQ(a, b);
    b.portrait = true;
    EXPECT_NE(a, b);
    edit::Crop n = a;
    n.rect.x0 = std::numeric_limits<float>::quiet_NaN();
    // Float comparison applies to the fields, so a crop holding NaN is unequal even to itself.
    EXPECT_NE(n, n);
}

TEST(CropGeometry, StraighteningRefitsFromTheSavedRect) {
    edit::Crop k = photo(6000, 4000, {0, 0, 6000, 4000});
    EXPECT_TRUE(k.set_straighten(10));
    // The first change of angle saves the rect as it was, and later angles fit that saved rect
    // again instead of the shrunken one. This is why going back to 0 below restores the full photo
    // exactly.
    EXPECT_TRUE(k.straighten_base.has_value());
    EXPECT_TRUE(crop::inside_rotated_image(k, k.rect));
    EXPECT_LT(width(k.rect), 6000);
    EXPECT_FALSE(k.set_straighten(10.00005f)) << "changes below 0.0001 degree are ignored";
    EXPECT_TRUE(k.set_straighten(0));
    EXPECT_EQ(k.rect, (edit::Rect{0, 0, 6000, 4000}));
    EXPECT_TRUE(k.set_straighten(90));
    // Angles are clamped to 45 degrees, and NaN is refused below with no change reported.
    EXPECT_EQ(k.straighten, 45);
    EXPECT_FALSE(k.set_straighten(std::numeric_limits<float>::quiet_NaN()));
}

TEST(CropGeometry, QuarterTurns) {
    edit::Crop k = photo(6000, 4000, {0, 0, 6000, 4000});
    k.straighten_base = edit::Rect{};
    k.turn(+1);
    EXPECT_EQ(k.quarter, 1);
    EXPECT_TRUE(k.portrait);
    EXPECT_FALSE(k.straighten_base.has_value());
    // The rect swaps its sides about the photo's centre and covers the turned photo's whole box,
    // negative top edge included.
    expect_rect_near(k.rect, {1000, -1000, 5000, 5000}, 0.05f);

    // An off-centre rect: its centre turns a quarter about the photo's centre.
    edit::Crop off = photo(6000, 4000, {100, 100, 1100, 600});
    off.turn(-1);
    // A turn to the left from 0 wraps to 3 instead of going negative.
    EXPECT_EQ(off.quarter, 3);
    // The centre (600, 350) lies (-2400, -1650) from the photo's centre. A turn to the left maps
    // (dx, dy) to (dy, -dx), so the new centre is (3000 - 1650, 2000 + 2400) = (1350, 4400), with
    // sides swapped to 500 by 1000.
    expect_rect_near(off.rect, {1100, 3900, 1600, 4900}, 0.05f);
    off.turn(+1);
    EXPECT_EQ(off.quarter, 0);
    expect_rect_near(off.rect, {100, 100, 1100, 600}, 0.05f);
}

TEST(CropGeometry, ChoosingAnAspectLocksIt) {
    edit::Crop k = photo(6000, 4000, {0, 0, 6000, 4000});
    k.choose_aspect(-3);
    // A negative choice is clamped to the first entry, and choosing locks the ratio at the same
    // time.
    EXPECT_EQ(k.aspect, 0u);
    EXPECT_TRUE(k.locked);
    k.choose_aspect(1);
    expect_rect_near(k.rect, {1000, 0, 5000, 4000}, 0.01f);
    k.set_locked(false);
    EXPECT_FALSE(k.locked);
}
