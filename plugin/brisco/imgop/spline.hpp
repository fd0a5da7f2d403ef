#pragma once
// A curve through control points over the 16-bit sample axis, evaluated into a 65,536-entry
// lookup table.
#include "brisco/error.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace brisco::imgop {

struct SplinePoint {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
};

struct Spline {
    std::vector<std::uint64_t> xs;
    // Per interval a + b t + c t^2 + d t^3 with t = x - xs[i].
    std::vector<std::array<float, 4>> segments;

    // At least two points, the first at 0 and the last at 65,535, positions strictly increasing.
    static BriscoResult<Spline> create(const std::vector<SplinePoint>& points);
    std::vector<std::uint16_t> interpolate() const;
};

}  // namespace brisco::imgop
