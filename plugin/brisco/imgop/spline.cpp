/*
 * Turns control points into one set of coefficients per interval and then into a lookup table over
 * the whole sample axis. create checks the points before any arithmetic, since the interval widths
 * rely on strictly increasing positions from 0 to 65535. interpolate only walks the stored
 * positions and coefficients, so a Spline that create returned fills the whole table.
 */
#include "brisco/imgop/spline.hpp"

#include <cmath>

namespace brisco::imgop {
namespace {

constexpr std::uint64_t LAST = 65535;

BriscoError failed(std::string text) { return BriscoError::decoder_failed(std::move(text)); }

}  // namespace

BriscoResult<Spline> Spline::create(const std::vector<SplinePoint>& points) {
    const std::size_t n = points.size();
    if (n < 2) return std::unexpected(failed("Need at least two points to interpolate between"));
    // The ends are compared in full width: a position above 65,535 has no table entry.
    if (points.front().x != 0) return std::unexpected(failed(fmt::format("err, first p.x {} must be 0", points.front().x)));
    if (points.back().x != LAST)
        return std::unexpected(failed(fmt::format("err, last p.x {} must be {}", points.back().x, LAST)));
    // Both tests must pass before the widths are taken below: positions are unsigned, so a falling
    // pair would wrap to a huge width, and an equal pair would divide by zero.
    for (std::size_t i = 1; i < n; ++i) {
        if (points[i].x < points[i - 1].x)
            return std::unexpected(failed(fmt::format("err, p.x {} must be >= {}", points[i].x, points[i - 1].x)));
        // An interval of width 0 has no slope.
        if (points[i].x == points[i - 1].x)
            return std::unexpected(failed(fmt::format("err, p.x {} is given twice", points[i].x)));
    }

    Spline s;
    s.xs.reserve(n);
    std::vector<float> a(n), h(n - 1), c(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        s.xs.push_back(points[i].x);
        a[i] = static_cast<float>(points[i].y);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) h[i] = static_cast<float>(points[i + 1].x - points[i].x);
    s.segments.resize(n - 1);
    // Runs from the last interval back to the first because c[k] is taken from c[k + 1]. Points
    // (0, 0) and (65535, 65535) give c = 0, b = 65535 / 65535 = 1 and d = 0.
    for (std::size_t k = n - 1; k-- > 0;) {
        const float m = k == 0 ? 1.0f : 0.0f;
        c[k] = -m * c[k + 1];
        const float b = (a[k + 1] - a[k]) / h[k] - (2.0f * c[k] + c[k + 1]) * h[k] / 3.0f;
        const float d = (c[k + 1] - c[k]) / (3.0f * h[k]);
        s.segments[k] = {a[k], b, c[k], d};
    }
    return s;
}

std::vector<std::uint16_t> Spline::interpolate() const {
    std::vector<std::uint16_t> table(LAST + 1, 0);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto [a, b, c, d] = segments[i];
        // Neighbouring intervals share an end; the later one overwrites it with t = 0, where the
        // polynomial is just a.
        for (std::uint64_t x = xs[i]; x <= xs[i + 1] && x <= LAST; ++x) {
            const float t = static_cast<float>(x - xs[i]);
            float v = a + b * t + c * t * t + d * t * t * t;
            if (!(v > 0.0f)) v = 0.0f;  // also NaN
            if (v > 65535.0f) v = 65535.0f;
            table[x] = static_cast<std::uint16_t>(v);
        }
    }
    return table;
}

}  // namespace brisco::imgop
