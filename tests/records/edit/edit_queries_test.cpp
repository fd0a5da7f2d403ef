/*
 * Checks how an edit answers questions about itself: whether it changes anything, where its preset
 * sits in a list, where its crop puts the vignette, and which masks are worth keeping. It also
 * covers stacking two sets of develop parameters and comparing masks. The tests share no state,
 * but within a test one edit is often altered step by step, so a check depends on the assignments
 * above it.
 */
#include "records/edit/edit.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace edit = vantrel_core::edit;

namespace edit_queries_test {

TEST(EditQueries, IsEdited) {
    edit::Edit e;
    e.rating = 5;
    e.flag = edit::PhotoFlag::Pick;
    e.raw_engine = edit::RawEngine::Brisco;
    // Rating, flag and raw engine are all set above, yet none of them makes an edit count as
    // edited.
    EXPECT_FALSE(e.is_edited());

    edit::Edit named;
    named.preset = "None";
    EXPECT_TRUE(named.is_edited());

    edit::Edit empty_mask;
    empty_mask.masks.emplace_back();
    EXPECT_TRUE(empty_mask.is_edited());

    edit::Edit nan;
    // Floats are compared by value: NaN differs from the default and even from itself, while -0.0
    // below equals the default 0.0.
    nan.develop.exposure = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(nan.is_edited());
    EXPECT_NE(nan, nan);

    edit::Edit negative_zero;
    negative_zero.develop.exposure = -0.0f;
    EXPECT_FALSE(negative_zero.is_edited());
}

TEST(EditQueries, PresetIndex) {
    struct Preset {
        std::string name;
    };
    const std::vector<Preset> presets{{"Velvia"}, {"provia"}, {"Provia"}, {"Provia"}};
    edit::Edit e;
    EXPECT_EQ(e.preset_index(presets, 0), 0u);
    e.preset = "Provia";
    // The first exact match wins: "provia" at 1 differs in case, and the second "Provia" at 3
    // comes too late.
    EXPECT_EQ(e.preset_index(presets, 0), 2u);
    e.preset = "Astia";
    EXPECT_EQ(e.preset_index(presets, 7), 7u);
    EXPECT_EQ(e.preset_index(std::vector<Preset>{}, 3), 3u);
}

TEST(EditQueries, StageParametersPlaceTheVignetteOnTheCrop) {
    const edit::DevelopParameters base;
    edit::Edit e;
    e.develop.vignette_amount = -0.5f;

    EXPECT_EQ(e.stage_parameters(base).vignette_frame, (std::array<float, 4>{0, 0, 1, 1}));

    e.crop.quarter = 1;
    edit::DevelopParameters p = e.stage_parameters(base);
    EXPECT_EQ(p.vignette_frame, (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(p.vignette_rotation, 1.5707964f);
    e.crop.quarter = 3;
    e.crop.straighten = 45.0f;
    // A quarter is 90 degrees and straighten is added to it: 270 + 45 = 315 degrees, which is
    // 5.497787 radians. The next case is 180 - 1.5 = 178.5 degrees.
    EXPECT_FLOAT_EQ(e.stage_parameters(base).vignette_rotation, 5.497787f);
    e.crop.quarter = 2;
    e.crop.straighten = -1.5f;
    EXPECT_FLOAT_EQ(e.stage_parameters(base).vignette_rotation, 3.1154127f);

    e.crop = edit::Crop{};
    // The rect gives left, top, right and bottom in pixels, but the frame gives a corner and a
    // size as fractions of the image: (500 - 100) / 1000 = 0.4 wide, (350 - 50) / 500 = 0.6 high.
    e.crop.rect = {100, 50, 500, 350};
    e.crop.image = {1000, 500};
    p = e.stage_parameters(base);
    EXPECT_FLOAT_EQ(p.vignette_frame[0], 0.1f);
    EXPECT_FLOAT_EQ(p.vignette_frame[1], 0.1f);
    EXPECT_FLOAT_EQ(p.vignette_frame[2], 0.4f);
    EXPECT_FLOAT_EQ(p.vignette_frame[3], 0.6f);
    EXPECT_EQ(p.vignette_rotation, 0.0f);

    // The crop is still set here, but without a vignette the frame stays the full image.
    e.develop.vignette_amount = 0.0f;
    p = e.stage_parameters(base);
    EXPECT_EQ(p.vignette_frame, (std::array<float, 4>{0, 0, 1, 1}));
}

TEST(EditQueries, Layering) {
    edit::DevelopParameters base;
    base.contrast = 1.5f;
    base.color_depth = 1.0f;
    base.color_bands.hue[2] = 0.6f;
    base.grain_amount = 0.6f;
    base.tone_curve.master.points = {{0, 0}, {0.5f, 0.7f}, {1, 1}};
    base.hue_center = 100.0f;
    edit::DevelopParameters top;
    top.contrast = 1.2f;
    top.color_depth = 1.0f;
    top.color_bands.hue[2] = 0.8f;
    top.grain_amount = 0.7f;
    top.grain_size = 3.0f;
    const edit::DevelopParameters out = edit::DevelopParameters::layered_on(base, top);
    EXPECT_FLOAT_EQ(out.contrast, 1.8f);
    EXPECT_EQ(out.color_depth, 1.5f);
    EXPECT_EQ(out.color_bands.hue[2], 1.0f);
    EXPECT_EQ(out.grain_amount, 1.0f);
    EXPECT_EQ(out.grain_size, 3.0f);
    EXPECT_EQ(out.tone_curve, base.tone_curve);  // the top's identity curve keeps the base's
    EXPECT_EQ(out.hue_center, 29.0f);            // the top's

    top.tone_curve.blue.points[1] = {1.0f, 0.9f};
    EXPECT_EQ(edit::DevelopParameters::layered_on(base, top).tone_curve, top.tone_curve);
}

TEST(EditQueries, WithoutEmptyMasks) {
    edit::Edit e;
    edit::Mask stroked;
    stroked.id = 1;
    stroked.paint.push_back(std::make_shared<edit::PaintOp>(edit::PaintOp{edit::Stroke{}}));
    edit::Mask whole;
    whole.id = 2;
    whole.shape.value = edit::MaskShape::Whole{};
    edit::Mask empty;
    empty.id = 3;
    // Either paint or a non-empty shape is enough to keep a mask. The kept ones stay in order, and
    // the edit itself is left with all four.
    e.masks = {empty, stroked, empty, whole};
    const edit::Edit kept = e.without_empty_masks();
    ASSERT_EQ(kept.masks.size(), 2u);
    EXPECT_EQ(kept.masks[0].id, 1u);
    EXPECT_EQ(kept.masks[1].id, 2u);
    EXPECT_EQ(e.masks.size(), 4u);
    e.masks = {empty, empty};
    EXPECT_TRUE(e.without_empty_masks().masks.empty());
}

TEST(EditQueries, MasksCompareTheirPaintByContent) {
    edit::Mask a;
    a.paint.push_back(std::make_shared<edit::PaintOp>(edit::PaintOp{edit::Stroke{0.1f, 0.5f, 1.0f, false, {{1, 2}}}}));
    edit::Mask b = a;
    // Copying a mask copies its shared pointers, so b would hold the very same paint op. A new op
    // with equal content shows that the comparison looks past the pointer.
    b.paint[0] = std::make_shared<edit::PaintOp>(*a.paint[0]);
    EXPECT_EQ(a, b);
    b.paint[0] = std::make_shared<edit::PaintOp>(edit::PaintOp{*edit::Fill::make(1, 1, {255})});
    EXPECT_NE(a, b);
}

}  // namespace edit_queries_test
