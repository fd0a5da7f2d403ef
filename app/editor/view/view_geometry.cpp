/*
 * Computes views of the photo, each an origin in photo space and a scale in photo pixels per
 * canvas pixel, so canvas x shows photo x * scale + origin. A larger scale therefore means a
 * smaller picture, and the lowest scale is the closest zoom. Fitting starts from the bounds and
 * the area left by panels and margin; zooming limits the scale first and then solves for the
 * origin. Carried views and pictures placed by an earlier view share filled_origin, which puts
 * both at the same spot. All functions are pure, and lengths from the canvas must be in physical
 * pixels.
 */
#include "app/editor/view/view_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace vantrel::editor::view {
namespace {

// The largest float below 2^32; the true 32-bit maximum would round up to 2^32 as a float and fall
// out of range.
constexpr float kU32Max = 4'294'967'040.0f;

// Rounded half away from zero, at least 1, as a whole unsigned 32-bit count.
float whole_at_least_one(float v) {
    const float r = std::round(v);
    // The negated test sends NaN to 1 along with zero and negative sizes.
    if (!(r >= 1)) return 1;
    return std::min(r, kU32Max);
}

float truncated_u32(float v) {
    if (!(v > 0)) return 0;
    return std::floor(std::min(v, kU32Max));
}

// A quotient that may be NaN yields to the other one.
float max_nan_first(float a, float b) { return std::isnan(b) ? a : std::max(a, b); }
float min_nan_first(float a, float b) { return std::isnan(b) ? a : std::min(a, b); }

}  // namespace

float photo_angle(std::uint8_t quarter, float straighten) {
    return (static_cast<float>(quarter) * 90.0f + straighten) * kRadiansPerDegree;
}

Bounds turned_bounds(float width, float height, float angle) {
    const float w = truncated_u32(width), h = truncated_u32(height);
    const float cx = w / 2, cy = h / 2, c = std::cos(angle), s = std::sin(angle);
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starting from infinities lets the first corner set each side. The photo turns about its own
    // centre, so sides can be negative: 6000 × 4000 turned by 90° spans x 1000 to 5000 and y -1000
    // to 5000.
    Bounds b{inf, inf, -inf, -inf};
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
        const float dx = x - cx, dy = y - cy;
        const float px = cx + dx * c - dy * s, py = cy + dx * s + dy * c;
        if (!std::isnan(px)) b.min_x = std::min(b.min_x, px), b.max_x = std::max(b.max_x, px);
        if (!std::isnan(py)) b.min_y = std::min(b.min_y, py), b.max_y = std::max(b.max_y, py);
    }
    return b;
}

float margin_pixels(bool crop_tool_open, float factor) {
    const float m = std::round((crop_tool_open ? kCropToolMargin : kMargin) * factor);
    return m > 0 ? std::min(m, kU32Max) : 0.0f;
}

std::pair<float, float> available_area(const CanvasArea& canvas, float margin) {
    const float aw = std::max(std::max(canvas.width - canvas.covered_width, 0.0f), 1.0f);
    const float ah = std::max(std::max(canvas.height - canvas.covered_height, 0.0f), 1.0f);
    // The margin comes off both sides: a 1000 pixel canvas with 200 covered and a margin of 32
    // leaves 736. The floor of 1 lets callers divide by the result.
    return {std::max(std::max(aw - 2 * margin, 0.0f), 1.0f), std::max(std::max(ah - 2 * margin, 0.0f), 1.0f)};
}

ViewTransform fit_view(const Bounds& bounds, const CanvasArea& canvas, float margin, float angle) {
    const float bw = whole_at_least_one(bounds.max_x - bounds.min_x);
    const float bh = whole_at_least_one(bounds.max_y - bounds.min_y);
    const auto [aw, ah] = available_area(canvas, margin);
    // The larger quotient is the scale at which both axes fit. Bounds of 6000 × 4000 in a 1000 ×
    // 800 area give 6 and 5, so 6 is taken; the height then spans 4800 photo pixels, and the
    // origin moves up by 400 to centre the photo.
    const float s = max_nan_first(bw / aw, bh / ah);
    return {bounds.min_x + (bw - aw * s) * 0.5f - margin * s, bounds.min_y + (bh - ah * s) * 0.5f - margin * s, s,
            angle};
}

float clamped_scale(float fit_scale, float requested) {
    // The upper limit is at least 1, so a small photo whose fit enlarges it can still be zoomed
    // out to 100 %.
    return std::min(std::max(fit_scale, 1.0f), std::max(kMinScale, requested));
}

// Without the first test, a photo fitted at 0.5 would jump back to the fit whenever it was zoomed
// out towards 1. With a fit of 4, scales from 3.996 up snap.
bool snaps_to_fit(float fit_scale, float clamped) { return fit_scale >= 1 && clamped >= 0.999f * fit_scale; }

ViewTransform zoomed_about(const ViewTransform& old, float scale, float x, float y) {
    const float k = old.scale / scale;
    const float next = old.scale / k;
    // The origin solves for the same photo point under x before and after. Going from scale 4 and
    // origin 0 to scale 2 at x = 100, that point is 400, so the new origin is 400 - 200 = 200.
    return {x * old.scale + old.origin_x - x * next, y * old.scale + old.origin_y - y * next, next, old.angle};
}

std::pair<float, float> clamped_origin(const Bounds& bounds, float canvas_width, float canvas_height, float scale,
                                       float x, float y) {
    // The kept strip is turned into photo pixels, 192 at scale 2. Capping it at half the bounds
    // keeps the lower limit from passing the upper one on a small photo. Bounds 0 to 6000 on a
    // 1000 pixel canvas at scale 2 allow origins from -1808 to 5808.
    const float keep_x = min_nan_first(kPanKeep * scale, (bounds.max_x - bounds.min_x) / 2);
    const float keep_y = min_nan_first(kPanKeep * scale, (bounds.max_y - bounds.min_y) / 2);
    return {std::min(bounds.max_x - keep_x, std::max(bounds.min_x + keep_x - canvas_width * scale, x)),
            std::min(bounds.max_y - keep_y, std::max(bounds.min_y + keep_y - canvas_height * scale, y))};
}

std::pair<float, float> visible_area(const CanvasArea& canvas) {
    return {std::max(std::max(canvas.width - canvas.covered_width, 0.0f), 1.0f),
            std::max(std::max(canvas.height - canvas.covered_height, 0.0f), 1.0f)};
}

std::pair<float, float> filled_origin(const Bounds& bounds, const CanvasArea& canvas, float scale, float x, float y) {
    const auto [vw, vh] = visible_area(canvas);
    // Between the photo's near edge at the area's near edge and its far edge at the far one; for
    // a photo smaller than the area the two swap, and the photo stays between them.
    const auto fill = [](float v, float low, float high) {
        if (std::isnan(v) || std::isnan(low) || std::isnan(high)) return v;
        // std::clamp needs its limits in order, hence the min and max. With bounds 0 to 6000 and a
        // 1000 pixel area, scale 2 allows 0 to 4000, while scale 8 allows -2000 to 0.
        return std::clamp(v, std::min(low, high), std::max(low, high));
    };
    return {fill(x, bounds.min_x, bounds.max_x - vw * scale), fill(y, bounds.min_y, bounds.max_y - vh * scale)};
}

std::pair<float, float> carried_origin(const OpeningPlacement& kept, std::uint32_t width, std::uint32_t height,
                                       const Bounds& bounds, const CanvasArea& canvas) {
    const auto [vw, vh] = visible_area(canvas);
    // The kept fraction gives the photo pixel for the middle of the area, and half the area in
    // photo pixels leads back to its edge: 0.5 of 6000 less 500 * 2 is 2000.
    const float x = kept.centre_x * static_cast<float>(width) - vw * 0.5f * kept.scale;
    const float y = kept.centre_y * static_cast<float>(height) - vh * 0.5f * kept.scale;
    return filled_origin(bounds, canvas, kept.scale, x, y);
}

Placement place_picture(std::uint32_t width, std::uint32_t height, const std::optional<OpeningPlacement>& opening,
                        const CanvasArea& canvas, float margin, float factor) {
    const float iw = static_cast<float>(std::max(width, 1u)), ih = static_cast<float>(std::max(height, 1u));
    float t = 1, px = 0, py = 0, pw = iw, ph = ih;
    bool placed = false;
    if (opening) {
        const float r = iw / ih;
        float kw = static_cast<float>(opening->width), kh = static_cast<float>(opening->height);
        // Only the aspect is compared, so a small preview can stand in for the full photo: 300 ×
        // 200 matches 6000 × 4000. A 200 × 300 picture fails here but matches the swapped sides
        // below.
        bool take = std::abs((kw / std::max(1.0f, kh)) / r - 1) < 0.02f;
        if (!take && std::abs((kh / std::max(1.0f, kw)) / r - 1) < 0.02f) {
            std::swap(kw, kh);
            take = true;
        }
        if (take) {
            const auto [aw, ah] = available_area(canvas, 0);
            t = opening->scale;
            px = opening->centre_x * kw - 0.5f * aw * t;
            py = opening->centre_y * kh - 0.5f * ah * t;
            // Where the photo itself will land: filled into the view like the carried view.
            std::tie(px, py) = filled_origin({0, 0, kw, kh}, canvas, t, px, py);
            // The kept scale and centre refer to the opening's pixels, so the picture takes that
            // size instead of its own.
            pw = kw, ph = kh;
            placed = true;
        }
    }
    if (!placed) {
        const auto [aw, ah] = available_area(canvas, margin);
        t = std::max(iw / aw, ih / ah);
        px = (iw - t * aw) * 0.5f - t * margin;
        py = (ih - t * ah) * 0.5f - t * margin;
    }
    // Dividing by scale and factor gives logical pixels. The origin is negated because it is the
    // photo point at the canvas corner, while the placement wants the picture's corner on the
    // canvas.
    const double d = static_cast<double>(t) * factor;
    return {-px / d, -py / d, pw / d, ph / d};
}

bool same_view(const ViewTransform& a, const ViewTransform& b) {
    return a.origin_x == b.origin_x && a.origin_y == b.origin_y && a.scale == b.scale && a.angle == b.angle;
}

}  // namespace vantrel::editor::view
