/*
 * Turns the points of a stroke into evenly spaced dabs. dabs_along() feeds the points one by one
 * to segment_dabs(), which live painting can call directly with the last point it holds. No state
 * is kept between calls.
 */
#include "engine/shaders/brush_dab.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace irisel::shaders {

float painted_radius(float radius) { return std::isfinite(radius) && radius > 0.0f ? radius : 0.0f; }

namespace stroke {
namespace {

BrushDab at(const BrushDab& brush, float x, float y) {
    BrushDab d = brush;
    d.center[0] = x;
    d.center[1] = y;
    return d;
}

}  // namespace

std::vector<BrushDab> segment_dabs(const BrushDab& held, const std::optional<Point>& previous, const Point& point,
                                   std::uint32_t width, std::uint32_t height) {
    BrushDab brush = held;
    brush.radius = painted_radius(held.radius);
    if (!previous) return {at(brush, point[0], point[1])};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Point& q = *previous;
    const float distance = std::hypot((point[0] - q[0]) * w, (point[1] - q[1]) * h);
    // Distances are in pixels. A radius of 0.01 on a 4000 × 3000 image gives 0.25 * 0.01 * 4000 =
    // 10, so a segment of 95 pixels takes ceil(9.5) = 10 dabs.
    const float spacing = std::max(0.25f * brush.radius * std::max(w, h), 0.5f);
    const float steps = std::ceil(distance / spacing);
    // A NaN or infinite distance still gives the one dab at the point.
    const std::uint32_t n = std::isfinite(steps) && steps >= 1.0f ? static_cast<std::uint32_t>(std::min(steps, 1e6f)) : 1;
    std::vector<BrushDab> dabs;
    dabs.reserve(n);
    for (std::uint32_t i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // The last dab takes the point itself, free of the rounding that interpolation could
        // bring. A repeated point has distance 0 and still gets one dab.
        dabs.push_back(i == n ? at(brush, point[0], point[1])
                              : at(brush, q[0] + t * (point[0] - q[0]), q[1] + t * (point[1] - q[1])));
    }
    return dabs;
}

std::vector<BrushDab> dabs_along(const BrushDab& brush, const std::vector<Point>& points, std::uint32_t width,
                                 std::uint32_t height) {
    std::vector<BrushDab> dabs;
    std::optional<Point> previous;
    for (const auto& p : points) {
        auto segment = segment_dabs(brush, previous, p, width, height);
        dabs.insert(dabs.end(), segment.begin(), segment.end());
        previous = p;
    }
    return dabs;
}

}  // namespace stroke
}  // namespace irisel::shaders
