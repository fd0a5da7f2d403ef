/*
 * Turns a mask layer from its CPU description into the flat record the mask shaders read, compares
 * two layers, and makes the small texture bound when there is no paint. to_gpu visits the shape
 * variant to write its geometry in pixels, then stores opacity, inversion and adjustments as plain
 * numbers. Because the geometry depends on the width and height passed in, a record must be
 * encoded again for an image of another size.
 */
#include "engine/shaders/mask_layer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/color/white_balance.hpp"

namespace irisel::shaders {
namespace {

using vantrel_core::edit::LocalAdjustments;
using vantrel_core::edit::MaskShape;

constexpr double kReferenceWhite = 1e6 / 6504.0;
constexpr float kDegrees = 0.017453292f;

struct ShapeGeometry {
    Layer& out;
    float w, h, l;

    void operator()(const MaskShape::Empty&) const {}
    void operator()(const MaskShape::Whole&) const {}
    void operator()(const MaskShape::Linear& s) const {
        const float ax = s.start[0] * w, ay = s.start[1] * h;
        const float dx = s.end[0] * w - ax, dy = s.end[1] * h - ay;
        // Dividing the direction by its squared length makes dot(p - a, b) run from 0 at the start
        // to 1 at the end: for a line from x = 100 to x = 300, b is 200 / 40000 = 0.005, and 200 *
        // 0.005 = 1. The floor avoids 0 / 0 when both ends coincide; b is then zero.
        const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
        out.a[0] = ax;
        out.a[1] = ay;
        out.b[0] = dx / len2;
        out.b[1] = dy / len2;
    }
    void operator()(const MaskShape::Radial& s) const {
        out.a[0] = s.center[0] * w;
        out.a[1] = s.center[1] * h;
        // Both radii scale with the long side, while the centre scales with width and height
        // separately, so equal radii stay a circle on an image that is not square. The floor caps
        // the reciprocal at 1000 for a zero or negative radius.
        out.b[0] = 1.0f / std::max(s.radius[0] * l, 0.001f);
        out.b[1] = 1.0f / std::max(s.radius[1] * l, 0.001f);
        out.rotation[0] = std::cos(s.rotation);
        out.rotation[1] = std::sin(s.rotation);
        out.feather = std::clamp(s.feather, 0.0f, 1.0f);
    }
};

bool same_adjust(const LocalAdjustments& a, const LocalAdjustments& b) {
    // Defaulted == already compares floats by IEEE equality.
    return a == b;
}

}  // namespace

Layer MaskLayer::to_gpu(const MaskLayer& layer, std::uint32_t width, std::uint32_t height) {
    Layer out;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The kind is the position of the alternative in the variant, so reordering the shapes changes
    // what the shader is told.
    out.kind = static_cast<std::uint32_t>(layer.shape.value.index());
    std::visit(ShapeGeometry{out, w, h, std::max(w, h)}, layer.shape.value);
    out.paint_slot = layer.paint_slot ? static_cast<std::int32_t>(*layer.paint_slot) : -1;
    out.invert = layer.invert ? 1u : 0u;
    // NaN opacity selects nothing rather than poisoning the blend.
    out.opacity = std::isnan(layer.opacity) ? 0.0f : std::clamp(layer.opacity, 0.0f, 1.0f);

    const auto& adj = layer.adjust;
    // Exposure counts in stops: 1 gives a gain of 2, -1 gives 0.5, and 0 leaves the gain at 1.
    out.exposure_gain = std::exp2(adj.exposure);
    const auto m = white_balance::matrix(kReferenceWhite, adj.temperature, adj.tint);
    float* rows[3] = {out.wb0, out.wb1, out.wb2};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) rows[r][c] = static_cast<float>(m[r][c]);
        rows[r][3] = 0.0f;
    }
    out.brightness = adj.brightness;
    // Contrast and saturation are stored as factors around 1, so their neutral value in the record
    // is 1, not 0. MaskedAdjustments::pipeline_for tests against that.
    out.contrast = 1.0f + adj.contrast;
    out.highlights = adj.highlights;
    out.shadows = adj.shadows;
    out.saturation = 1.0f + adj.saturation;
    out.vibrance = adj.vibrance;
    out.clarity = adj.clarity;
    out.hue_shift[0] = adj.hue_center * kDegrees;
    out.hue_shift[1] = adj.hue_range * kDegrees;
    // With color_shift off the shift is stored as 0, so this one element tells pipeline_for
    // whether the layer moves hues.
    out.hue_shift[2] = adj.color_shift ? adj.hue_shift * kDegrees : 0.0f;
    out.hue_shift[3] = 0.0f;
    return out;
}

bool MaskLayer::eq(const MaskLayer& a, const MaskLayer& b) {
    return a.visible == b.visible && a.invert == b.invert && a.opacity == b.opacity && a.shape == b.shape &&
           a.paint_slot == b.paint_slot && same_adjust(a.adjust, b.adjust);
}

NoPaint no_paint_texture(const GpuContext& context) {
    NoPaint out;
    out.texture = context.device.create_texture({"mask_no_paint",
                                                 {1, 1, 1},
                                                 1,
                                                 1,
                                                 gpu::TextureDimension::d2,
                                                 gpu::TextureFormat::rg16float,
                                                 gpu::TextureUsage::texture_binding});
    gpu::TextureViewDescriptor view;
    view.label = "mask_no_paint";
    // The texture has one layer but is viewed as an array, because the bind group layouts declare
    // the paint binding as d2_array.
    view.dimension = gpu::ViewDimension::d2_array;
    out.view = out.texture.create_view(view);
    return out;
}

}  // namespace irisel::shaders
