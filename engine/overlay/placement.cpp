/*
 * Turns a placement given in fractions of the image's shorter side into a pixel box. place_exact
 * sizes the mark from k, its width over its height, shrinks it to fit between the insets and
 * anchors it; place then rounds the result, with NaN becoming 0.
 */
#include "engine/overlay/placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace irisel::overlay {
namespace {

std::uint32_t to_u32(double v) {
    const double r = std::round(v);
    if (!(r > 0)) return 0;
    return r >= 4294967295.0 ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(r);
}

std::int64_t to_i64(double v) {
    const double r = std::round(v);
    if (std::isnan(r)) return 0;
    return static_cast<std::int64_t>(std::clamp(r, -9.2e18, 9.2e18));
}

}  // namespace

Box place_exact(double W, double H, double k, bool vertical, const Placement& placement) {
    const double S = std::min(W, H);
    const double m = std::max(double{placement.size}, 0.0) * S;
    const double t = std::max(double{placement.inset}, 0.0) * S;
    double bw, bh;
    if (vertical) {
        bw = m;
        bh = m / std::max(k, 0.000001);
    } else {
        bw = std::max(k, 0.0) * m;
        bh = m;
    }
    // Only shrinks, never enlarges: in a 1000 by 500 image, size 0.2, inset 0.05 and k 12 give
    // 1200 by 100, and 950 / 1200 brings the width to 950.
    const double f = std::min({std::max(W - 2 * t, 1.0) / std::max(bw, 0.000001),
                               std::max(H - 2 * t, 1.0) / std::max(bh, 0.000001), 1.0});
    const double fw = bw * f, fh = bh * f;
    // Anchors count row by row from the top left: 5 is row 1, column 2, the middle of the right
    // edge.
    const std::uint32_t row = placement.anchor / 3, column = placement.anchor % 3;
    const double x = column == 0 ? t : column == 1 ? (W - fw) / 2 : W - t - fw;
    const double y = row == 0 ? t : row == 1 ? (H - fh) / 2 : H - t - fh;
    return {x, y, fw, fh};
}

PlacedBox place(std::uint32_t width, std::uint32_t height, double k, bool vertical, const Placement& placement) {
    const Box box = place_exact(width, height, k, vertical, placement);
    return {to_i64(box.x), to_i64(box.y), to_u32(box.width), to_u32(box.height)};
}

}  // namespace irisel::overlay
