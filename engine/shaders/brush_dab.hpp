#pragma once
// Brush dabs and their spacing along a stroke. Live painting and replaying a stored stroke give
// the same dabs when fed the same points.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace irisel::shaders {

struct BrushDab {
    float center[2] = {0, 0};  // normalised image position
    float radius = 0.0f;       // fraction of the image's long side
    float hardness = 0.0f;
    float flow = 0.0f;
    bool erase = false;
};
static_assert(sizeof(BrushDab) == 24);

// The radius a dab is painted with: a negative or non-finite one, which no brush makes but an
// edit from elsewhere may hold, paints as 0 (nothing) on every canvas alike, as the hardness and
// flow are clamped when painting.
float painted_radius(float radius);

namespace stroke {

using Point = std::array<float, 2>;

// The dabs of the segment from previous to point (one dab at point when there is none), spaced
// a quarter of the radius apart but never below half a pixel; the previous point gets no dab.
// They carry the brush's painted radius.
std::vector<BrushDab> segment_dabs(const BrushDab& brush, const std::optional<Point>& previous, const Point& point,
                                   std::uint32_t width, std::uint32_t height);

// One dab for the first point, then the segment dabs of each consecutive pair.
std::vector<BrushDab> dabs_along(const BrushDab& brush, const std::vector<Point>& points, std::uint32_t width,
                                 std::uint32_t height);

}  // namespace stroke
}  // namespace irisel::shaders
