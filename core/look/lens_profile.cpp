/*
 * Turns lens sliders into per-knot scale and gain factors, then hands the knots to the engine for
 * framing. The sliders multiply what the knots already hold, so a camera table keeps its own
 * correction underneath.
 */
#include "core/look/lens_profile.hpp"

#include "engine/ops/lens/framing.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel_core::look::lens {
namespace {

constexpr float max_perspective_degrees = 25.0f;
constexpr float radians_per_degree = 0.017453292f;

// A slider that is not a number counts as moved.
bool all_neutral(const edit::LensSliders& s) {
    return s.distortion == 0.0f && s.red == 0.0f && s.blue == 0.0f && s.vignetting == 0.0f && s.vertical == 0.0f &&
           s.horizontal == 0.0f;
}

float perspective_angle(float slider) {
    // The clamp bounds the tilt: 50 gives 12.5 degrees, about 0.218 radians, and 300 counts as
    // 100.
    return std::clamp(slider, -100.0f, 100.0f) / 100.0f * max_perspective_degrees * radians_per_degree;
}

}  // namespace

std::vector<LensKnot> default_profile() {
    std::vector<LensKnot> knots(10);
    // Knot 8 sits at radius 1 and knot 9 at about 1.06, so the table reaches slightly past 1.
    for (std::size_t i = 0; i < knots.size(); ++i) knots[i].radius = std::sqrt(static_cast<float>(i) / 8.0f);
    return knots;
}

LensParameters parameters_from_profile(std::span<const LensKnot> table, const edit::LensSliders& sliders,
                                       float aspect) {
    if (table.empty() && all_neutral(sliders)) return LensParameters{};
    LensParameters out;
    out.knots = table.empty() ? default_profile() : std::vector<LensKnot>(table.begin(), table.end());
    const float d = sliders.distortion / 100.0f;
    const float cr = sliders.red / 100.0f;
    const float cb = sliders.blue / 100.0f;
    const float v = sliders.vignetting / 100.0f;
    for (LensKnot& knot : out.knots) {
        const float m = knot.radius;
        const float m2 = m * m;
        // Distortion grows with the squared radius: slider 100 gives 0.94 at radius 1 and 0.985 at
        // 0.5.
        const float o = 1.0f - 0.06f * d * m2;
        knot.scale[0] = knot.scale[0] * o * (1.0f + 0.0015f * cr * m);
        knot.scale[1] = knot.scale[1] * o;
        knot.scale[2] = knot.scale[2] * o * (1.0f + 0.0015f * cb * m);
        // Vignetting counts in stops: slider 100 doubles the gain at radius 1 and leaves the
        // centre alone.
        knot.gain = knot.gain * std::exp2(v * m2);
    }
    out.perspective = {perspective_angle(sliders.vertical), perspective_angle(sliders.horizontal)};
    out.zoom = 1.0f;
    return irisel::ops::lens::fit_radial_profile(std::move(out), aspect);
}

}  // namespace vantrel_core::look::lens
