/*
 * Interpolates tone-curve points with cubic Hermite segments whose tangents are limited to avoid
 * overshoot, and samples the curves into an RGBA table. The points must be sorted by x.
 */
#include "engine/ops/tone_curve.hpp"

#include <algorithm>
#include <cmath>

namespace irisel::ops::tone_curve {

float evaluate(const vantrel_core::edit::CurvePoints& curve, float x) {
    const auto& pts = curve.points;
    const std::size_t n = pts.size();
    if (n == 0) return x;
    if (n == 1) return pts[0][1];
    if (x <= pts[0][0]) return pts[0][1];
    if (x >= pts[n - 1][0]) return pts[n - 1][1];

    std::vector<float> d(n - 1), m(n);
    for (std::size_t k = 0; k + 1 < n; ++k)
        d[k] = (pts[k + 1][1] - pts[k][1]) / std::max(pts[k + 1][0] - pts[k][0], 1e-6f);
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    // At a peak or dip the slopes differ in sign, and a zero tangent keeps the curve from passing
    // the point.
    for (std::size_t k = 1; k + 1 < n; ++k) m[k] = d[k - 1] * d[k] <= 0.0f ? 0.0f : (d[k - 1] + d[k]) / 2.0f;
    // Keeps each interval monotone; a tangent may be scaled again by the next interval.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (d[k] == 0.0f) {
            m[k] = 0.0f;
            m[k + 1] = 0.0f;
            continue;
        }
        const float a = m[k] / d[k];
        const float b = m[k + 1] / d[k];
        const float s = a * a + b * b;
        // Slopes 0.2 and 1.8 start with a middle tangent of 1.0; in the first interval a = 1 and b
        // = 5, so s = 26 and the tangent drops to 0.59.
        if (s > 9.0f) {
            const float t = 3.0f / std::sqrt(s);
            m[k] = t * a * d[k];
            m[k + 1] = t * b * d[k];
        }
    }
    // Stops where x lies before the next point, which skips intervals of zero width and keeps h
    // above zero.
    std::size_t k = 0;
    while (k < n - 2 && !(x < pts[k + 1][0])) ++k;
    const float h = pts[k + 1][0] - pts[k][0];
    const float t = (x - pts[k][0]) / h;
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * pts[k][1] + (t3 - 2 * t2 + t) * h * m[k] + (-2 * t3 + 3 * t2) * pts[k + 1][1] +
           (t3 - t2) * h * m[k + 1];
}

std::vector<float> bake_table(const vantrel_core::edit::ToneCurve& curve) {
    std::vector<float> table(kTableSize * 4);
    for (int i = 0; i < kTableSize; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(kTableSize - 1);
        // The master curve runs first; its result, not x, feeds the channel curves.
        const float m = evaluate(curve.master, x);
        table[i * 4 + 0] = evaluate(curve.red, m);
        table[i * 4 + 1] = evaluate(curve.green, m);
        table[i * 4 + 2] = evaluate(curve.blue, m);
        table[i * 4 + 3] = 1.0f;
    }
    return table;
}

}  // namespace irisel::ops::tone_curve
