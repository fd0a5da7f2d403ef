/*
 * Computes on the CPU the zoom and radial scales that keep the corrected frame within its source.
 * fit_radial_profile bisects for the smallest zoom from 1 to 8 at which perspective_homography
 * maps the sampled output border inside the source, then divides the knots' scales by their
 * largest value over the border radii. Both searches test evenly spaced samples, not a closed
 * form.
 */
#include "engine/ops/lens/framing.hpp"

#include <algorithm>
#include <cmath>

namespace irisel::ops::lens {
namespace {

// Whether the output border at zoom z maps inside the source frame (units of the image height).
bool border_covered(const Perspective& p, double a, double z) {
    const auto m = perspective_homography(p.vertical, p.horizontal, a, 1.0, z);
    const double w = a / 2.0;
    for (int i = 0; i <= 64; ++i) {
        const double t = 2.0 * i / 64.0 - 1.0;
        const double points[4][2] = {{t * w, -0.5}, {t * w, 0.5}, {-w, t / 2.0}, {w, t / 2.0}};
        for (const auto& q : points) {
            const double x = m[0] * q[0] + m[1] * q[1] + m[2];
            const double y = m[3] * q[0] + m[4] * q[1] + m[5];
            const double d = m[6] * q[0] + m[7] * q[1] + m[8];
            const double sx = x / d, sy = y / d;
            // NaN is tested by name because its comparisons are false and would let the point
            // pass. The factor 1.0001 leaves room for rounding at the exact border.
            if (std::isnan(sx) || std::isnan(sy) || std::fabs(sx) > 1.0001 * w || std::fabs(sy) > 1.0001 * 0.5)
                return false;
        }
    }
    return true;
}

float largest_scale(const LensKnot& k) { return std::max(std::max(std::max(k.scale[0], 0.0f), k.scale[1]), k.scale[2]); }

}  // namespace

std::array<double, 9> perspective_homography(double v, double h, double width, double height, double zoom) {
    // Dividing the perspective terms by the longer side makes the map independent of units: 3000 ×
    // 2000 pixels and 1.5 × 1 heights give the same framing.
    double d = 1.0;
    if (!std::isnan(width)) d = std::max(d, width);
    if (!std::isnan(height)) d = std::max(d, height);
    const double z = std::max(zoom, 0.001);
    return {1.0 / (z * std::cos(h)),
            0.0,
            0.0,
            std::tan(h) * std::tan(v) / z,
            1.0 / (z * std::cos(v)),
            0.0,
            -std::sin(h) / (z * d),
            -std::sin(v) * std::cos(h) / (z * d),
            std::cos(v) * std::cos(h)};
}

LensParameters fit_radial_profile(LensParameters parameters, float aspect) {
    const double a = std::max(aspect, 0.001f);
    const Perspective& p = parameters.perspective;
    if (p.vertical == 0.0f && p.horizontal == 0.0f) {
        parameters.zoom = 1.0f;
    } else if (border_covered(p, a, 1.0)) {
        parameters.zoom = 1.0f;
    } else {
        // hi only moves to a zoom that passed, so returning hi rather than lo keeps the border
        // covered; if no midpoint passes it stays near 8.
        double lo = 1.0, hi = 8.0;
        for (int round = 0; round < 30; ++round) {
            const double mid = (lo + hi) * 0.5;
            if (border_covered(p, a, mid))
                hi = mid;
            else
                lo = mid;
        }
        parameters.zoom = static_cast<float>(hi);
    }

    auto& knots = parameters.knots;
    if (knots.empty()) return parameters;
    const float af = static_cast<float>(a);
    // Border radii run from the nearest edge midpoint to the corner at 1, in half diagonals. An
    // aspect of 1.5 gives r0 = 0.5 / 0.901 = 0.555.
    const float r0 = std::min(af, 1.0f) * 0.5f / (std::sqrt(af * af + 1.0f) * 0.5f);
    float c = 1.0f;
    for (int i = 0; i <= 64; ++i) {
        const float r = r0 + static_cast<float>(i) * (1.0f - r0) / 64.0f;
        std::size_t k = 0;
        while (k < knots.size() && knots[k].radius < r) ++k;
        if (k == knots.size()) k = knots.size() - 1;
        float value;
        if (k == 0) {
            value = largest_scale(knots[0]);
        } else {
            const auto& before = knots[k - 1];
            const float t = std::clamp((r - before.radius) / std::max(knots[k].radius - before.radius, 1e-6f), 0.0f, 1.0f);
            value = (1.0f - t) * largest_scale(before) + t * largest_scale(knots[k]);
        }
        if (!std::isnan(value)) c = std::max(c, value);
    }
    // One divisor for all channels and knots keeps their ratios. As c starts at 1, a profile
    // already within the frame is not enlarged.
    if (c > 1.0f)
        for (auto& knot : knots)
            for (auto& s : knot.scale) s /= c;
    return parameters;
}

}  // namespace irisel::ops::lens
