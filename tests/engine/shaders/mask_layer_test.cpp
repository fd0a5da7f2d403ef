// Encoding of mask layers for the GPU, their equality, the active-layer choice and canvas sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/mask_layer.hpp"
#include "engine/shaders/masked_adjustments.hpp"

namespace irisel::shaders {
namespace mask_layer_test {

using vantrel_core::edit::MaskShape;

// The end points are fractions of the image's width and height; the other fields keep their
// defaults.
MaskLayer linear(float x0, float y0, float x1, float y1) {
    MaskLayer l;
    l.shape.value = MaskShape::Linear{{x0, y0}, {x1, y1}};
    return l;
}

// The centre has different x and y, so that swapped axes would show in the encoded values.
MaskLayer radial(float rx, float ry, float rotation, float feather) {
    MaskLayer l;
    l.shape.value = MaskShape::Radial{{0.5f, 0.25f}, {rx, ry}, rotation, feather};
    return l;
}

TEST(MaskLayerDebugForm, FieldsInOrderWithTheAdjustmentsLast) {
    MaskLayer layer = linear(0, 0, 1, 0.5f);
    layer.paint_slot = 2;
    const std::string text = fmt::format("{}", layer);
    EXPECT_TRUE(text.starts_with("MaskLayer { visible: true, shape: Linear { start: (0.0, 0.0), end: (1.0, 0.5) }, "
                                 "paint_slot: Some(2), invert: false, opacity: 1.0, adjust: LocalAdjustments { "))
        << text;
    EXPECT_TRUE(text.ends_with("hue_range: 60.0 } }")) << text;
    MaskParameters parameters;
    EXPECT_EQ(fmt::format("{}", parameters), "MaskParameters { layers: [], canvas: None, canvas_revision: 0, paint: None }");
    CanvasStroke stroke;
    stroke.layer = 3;
    // The stroke's layer prints under the name slot, and handles that aren't set print as None.
    EXPECT_EQ(vantrel_core::edit::debug_text(stroke),
              "Stroke { slot: 3, erase: false, base: None, coverage: None, uniform: None, group: None, restorable: false }");
}

TEST(MaskLayerEncoding, LinearGradientInPixels) {
    const Layer g = MaskLayer::to_gpu(linear(0.25f, 0.5f, 0.75f, 0.5f), 400, 200);
    EXPECT_EQ(g.kind, 2u);
    // The start in pixels: 0.25 · 400 and 0.5 · 200.
    EXPECT_FLOAT_EQ(g.a[0], 100.0f);
    EXPECT_FLOAT_EQ(g.a[1], 100.0f);
    // The direction is (200, 0) px, so 200 / 40000 = 1 / 200. The dot product of a pixel's offset
    // from a with b then runs from 0 at the start to 1 at the end, with no division per pixel.
    EXPECT_FLOAT_EQ(g.b[0], 1.0f / 200.0f);  // direction / its squared length
    EXPECT_FLOAT_EQ(g.b[1], 0.0f);
    EXPECT_EQ(g.rotation[0], 1.0f);
    EXPECT_EQ(g.feather, 0.0f);
    // No paint is -1, because 0 is a real slot.
    EXPECT_EQ(g.paint_slot, -1);
}

TEST(MaskLayerEncoding, CoincidentLinearEndsGiveZeroDirection) {
    // The squared length is 0 here, and dividing by it would give NaN; a zero direction keeps the
    // gradient finite.
    const Layer g = MaskLayer::to_gpu(linear(0.5f, 0.5f, 0.5f, 0.5f), 400, 200);
    EXPECT_EQ(g.b[0], 0.0f);
    EXPECT_EQ(g.b[1], 0.0f);
}

TEST(MaskLayerEncoding, RadialRadiiAreOfTheLongSideAndFloored) {
    const Layer g = MaskLayer::to_gpu(radial(0.25f, 0.0f, 0.5f, 3.0f), 400, 200);
    EXPECT_EQ(g.kind, 3u);
    EXPECT_FLOAT_EQ(g.a[0], 200.0f);
    EXPECT_FLOAT_EQ(g.a[1], 50.0f);
    // Radii are stored as reciprocals: 0.25 of the long side of 400 is 100 px.
    EXPECT_FLOAT_EQ(g.b[0], 1.0f / 100.0f);
    // The zero radius is raised to 0.001 px, which keeps its reciprocal finite at 1000.
    EXPECT_FLOAT_EQ(g.b[1], 1.0f / 0.001f);
    // The rotation is taken in radians and stored as its cosine and sine.
    EXPECT_FLOAT_EQ(g.rotation[0], std::cos(0.5f));
    EXPECT_FLOAT_EQ(g.rotation[1], std::sin(0.5f));
    // The feather is clamped to 0..1: 3 becomes 1 here, and -1 becomes 0 below.
    EXPECT_EQ(g.feather, 1.0f);
    EXPECT_EQ(MaskLayer::to_gpu(radial(0.1f, 0.1f, 0, -1.0f), 10, 10).feather, 0.0f);
}

TEST(MaskLayerEncoding, FlagsOpacityAndAdjustments) {
    // Opacities below, inside and above 0..1; the outer two are clamped to the nearer end.
    struct Case {
        float opacity, expected;
    } cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}};
    for (const auto& c : cases) {
        MaskLayer l;
        l.opacity = c.opacity;
        EXPECT_EQ(MaskLayer::to_gpu(l, 4, 4).opacity, c.expected) << c.opacity;
    }
    MaskLayer l;
    l.shape.value = MaskShape::Whole{};
    l.paint_slot = 3;
    l.invert = true;
    l.adjust.exposure = 1.0f;
    l.adjust.contrast = 0.0f;
    l.adjust.saturation = -0.5f;
    l.adjust.hue_center = 180.0f;
    l.adjust.hue_range = 90.0f;
    l.adjust.hue_shift = 45.0f;
    l.adjust.color_shift = true;
    Layer g = MaskLayer::to_gpu(l, 4, 4);
    EXPECT_EQ(g.kind, 1u);
    EXPECT_EQ(g.paint_slot, 3);
    EXPECT_EQ(g.invert, 1u);
    // The adjustments are neutral at 0 but the encoded factors at 1: one stop of exposure is 2^1 =
    // 2, contrast 0 gives 1 and saturation -0.5 gives 0.5.
    EXPECT_EQ(g.exposure_gain, 2.0f);
    EXPECT_EQ(g.contrast, 1.0f);
    EXPECT_EQ(g.saturation, 0.5f);
    // The hue fields are set in degrees and encoded in radians; the factor is π / 180.
    EXPECT_FLOAT_EQ(g.hue_shift[0], 180.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(g.hue_shift[1], 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(g.hue_shift[2], 45.0f * 0.017453292f);
    EXPECT_EQ(g._pad, 0.0f);
    // Neutral white balance is the identity.
    EXPECT_FLOAT_EQ(g.wb0[0], 1.0f);
    EXPECT_NEAR(g.wb0[1], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(g.wb2[2], 1.0f);
    EXPECT_EQ(g.wb1[3], 0.0f);
    // Switching the colour shift off encodes a shift of 0, although the layer still holds its 45
    // degrees.
    l.adjust.color_shift = false;
    EXPECT_EQ(MaskLayer::to_gpu(l, 4, 4).hue_shift[2], 0.0f);
    l.adjust.temperature = 20.0f;
    EXPECT_NE(MaskLayer::to_gpu(l, 4, 4).wb0[0], 1.0f);
}

TEST(MaskLayerEquality, NaNFieldsNeverCompareEqual) {
    MaskLayer a = radial(0.1f, 0.2f, 0, 0.5f);
    MaskLayer b = a;
    EXPECT_TRUE(MaskLayer::eq(a, b));
    // Slot 0 must differ from no slot at all.
    b.paint_slot = 0;
    EXPECT_FALSE(MaskLayer::eq(a, b));
    b = a;
    // NaN is unequal to itself, so two identical copies must still compare as different. A
    // comparison of raw bytes would call them equal.
    a.adjust.clarity = b.adjust.clarity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(MaskLayer::eq(a, b));
    a = b = linear(0, 0, 1, 1);
    a.opacity = b.opacity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(MaskLayer::eq(a, b));
    a = b = linear(0, 0, 1, 1);
    // The remaining fields still match, so the kind of shape alone has to make the difference.
    b.shape.value = MaskShape::Whole{};
    EXPECT_FALSE(MaskLayer::eq(a, b));
}

TEST(MaskedAdjustmentsChoice, ActiveLayersAndTheLimitOfSixteen) {
    // Selects the whole image but adjusts nothing, so there is nothing to draw.
    MaskLayer neutral;
    neutral.shape.value = MaskShape::Whole{};
    EXPECT_FALSE(is_active(neutral));
    MaskLayer l = neutral;
    // A hue shift counts only while color_shift is on.
    l.adjust.hue_shift = 10.0f;
    l.adjust.color_shift = false;
    EXPECT_FALSE(is_active(l));
    l.adjust.color_shift = true;
    EXPECT_TRUE(is_active(l));
    l.adjust.hue_shift = 0.0f;
    EXPECT_FALSE(is_active(l));
    l.adjust.exposure = 0.5f;
    EXPECT_TRUE(is_active(l));
    MaskLayer hidden = l;
    hidden.visible = false;
    MaskLayer transparent = l;
    transparent.opacity = 0.0f;
    EXPECT_FALSE(is_active(hidden));
    EXPECT_FALSE(is_active(transparent));

    MaskParameters p;
    // Three inactive layers come first: they must be skipped without using up places among the
    // sixteen.
    p.layers = {hidden, transparent, neutral};
    EXPECT_TRUE(MaskedAdjustments::is_identity(p));
    for (int i = 0; i < 17; ++i) {
        MaskLayer active = l;
        // Exposures of 1 to 17 stops give each layer its own gain, by which the record below shows
        // which layers were kept and in what order.
        active.adjust.exposure = static_cast<float>(i + 1);
        active.adjust.clarity = i == 16 ? 0.5f : 0.0f;
        p.layers.push_back(active);
    }
    EXPECT_FALSE(MaskedAdjustments::is_identity(p));
    const Masks m = masks_record(p, 100, 50, 3.0f);
    EXPECT_EQ(m.count, 16u);
    EXPECT_EQ(m.layers[0].exposure_gain, 2.0f);
    // The last kept layer is i = 15 with 16 stops. Had the inactive layers been counted, a lower
    // exposure would stand here.
    EXPECT_EQ(m.layers[15].exposure_gain, std::exp2(16.0f));
    // Clarity only on the 17th layer, which is left out.
    EXPECT_EQ(m.clarity_scale, 0.0f);
    EXPECT_EQ(m.image_size[0], 100.0f);
    // Index 5 is the third active layer, after the three inactive ones. It is among the sixteen,
    // so its clarity brings in the scale of 3 passed to masks_record.
    p.layers[5].adjust.clarity = 0.25f;
    EXPECT_EQ(masks_record(p, 100, 50, 3.0f).clarity_scale, 3.0f);
}

TEST(MaskedAdjustmentsChoice, ParametersDiffer) {
    MaskParameters a;
    a.layers = {linear(0, 0, 1, 1)};
    MaskParameters b = a;
    EXPECT_FALSE(MaskedAdjustments::parameters_differ(a, b));
    // The canvas is shared by pointer and painted in place, so new paint leaves the handle as it
    // was; the revision is what reports it.
    b.canvas_revision = 1;
    EXPECT_TRUE(MaskedAdjustments::parameters_differ(a, b));
    b = a;
    // An empty canvas will do, as a different handle is enough and no device is involved.
    b.canvas = std::make_shared<MaskCanvas>();
    EXPECT_TRUE(MaskedAdjustments::parameters_differ(a, b));
    b = a;
    b.layers.push_back(a.layers[0]);
    EXPECT_TRUE(MaskedAdjustments::parameters_differ(a, b));
    // Another way to draw the paint is other paint.
    struct Unpainted : PaintSource {
        std::uint32_t image_width() const override { return 1; }
        std::uint32_t image_height() const override { return 1; }
        std::uint32_t layer_count() const override { return 0; }
        std::vector<bool> draw(const GpuContext&, MaskCanvas&) const override { return {}; }
    };
    b = a;
    b.paint = std::make_shared<Unpainted>();
    EXPECT_TRUE(MaskedAdjustments::parameters_differ(a, b));
}

TEST(MaskCanvasSize, LongSideCappedAt4096) {
    // The short side is scaled with the long one but never falls below 1: 1 · 4096 / 100000 is
    // 0.04 and becomes 1. An empty image also gets a 1 × 1 canvas.
    struct Case {
        std::uint32_t w, h, cw, ch;
    } cases[] = {{6000, 4000, 4096, 2731}, {3000, 2000, 3000, 2000}, {4000, 6000, 2731, 4096},
                 {1, 1, 1, 1},             {100000, 1, 4096, 1},     {0, 0, 1, 1}};
    for (const auto& c : cases) {
        const auto s = canvas_size(c.w, c.h);
        EXPECT_EQ(s.width, c.cw) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.ch) << c.w << "x" << c.h;
    }
}

}  // namespace mask_layer_test
}  // namespace irisel::shaders
