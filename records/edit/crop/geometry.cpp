/*
 * Works out where a crop rect can sit on a photo turned by its quarter turns plus the
 * straightening angle. The rect stays upright while the photo turns about its centre, so a rect is
 * tested by turning its corners back and comparing them with the unturned photo. Fitting repeats
 * that test in a binary search over the scale. Nothing is kept between calls, so the crop's angle
 * and image size must be up to date before a rect is tested or fitted.
 */
#include "records/edit/crop/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel_core::edit::crop {
namespace {

// Drops the fraction, saturating; NaN gives 0.
std::uint32_t whole_pixels(float x) {
    if (!(x > 0.0f)) return 0;
    // The bound is 2^32, one past the largest result; casting a float that big would be undefined.
    if (x >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(x);
}

std::array<Pair, 4> corners(const Rect& r) {
    return {Pair{r.x0, r.y0}, Pair{r.x1, r.y0}, Pair{r.x0, r.y1}, Pair{r.x1, r.y1}};
}

constexpr float tolerance = 0.01f;
constexpr int scale_halvings = 24;

}  // namespace

std::optional<float> target_ratio(const Crop& crop) {
    if (crop.aspect >= aspect_choices.size()) return std::nullopt;
    float ratio = aspect_choices[crop.aspect].ratio;
    if (crop.aspect == 0) {
        const float w = crop.image[0];
        const float h = crop.image[1];
        // Long over short, so 4000 × 3000 and 3000 × 4000 both give 1.333, and `portrait` alone
        // decides whether that becomes 0.75.
        ratio = std::max(w, h) / std::min(w, h);
    }
    return crop.portrait ? 1.0f / ratio : ratio;
}

std::optional<float> enforced_ratio(const Crop& crop) {
    if (!crop.locked) return std::nullopt;
    return target_ratio(crop);
}

float angle_radians(const Crop& crop) {
    return (static_cast<float>(crop.quarter) * 90.0f + crop.straighten) * 0.017453292f;
}

Pair turn_centre(const Crop& crop) {
    return {static_cast<float>(whole_pixels(crop.image[0])) / 2.0f,
            static_cast<float>(whole_pixels(crop.image[1])) / 2.0f};
}

Pair turn_point(Pair p, float radians, Pair c) {
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    const float x = p[0] - c[0];
    const float y = p[1] - c[1];
    return {x * cs - y * sn + c[0], x * sn + y * cs + c[1]};
}

// The box can start below zero: a 400 × 300 photo turned a quarter about (200, 150) spans x 50 to
// 350 and y -50 to 350.
Rect rotated_bounds(const Crop& crop) {
    const float theta = angle_radians(crop);
    const Pair c = turn_centre(crop);
    const float w = crop.image[0];
    const float h = crop.image[1];
    Rect out{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
             -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const Pair p : {Pair{0.0f, 0.0f}, Pair{w, 0.0f}, Pair{0.0f, h}, Pair{w, h}}) {
        const Pair q = turn_point(p, theta, c);
        out.x0 = std::min(out.x0, q[0]);
        out.y0 = std::min(out.y0, q[1]);
        out.x1 = std::max(out.x1, q[0]);
        out.y1 = std::max(out.y1, q[1]);
    }
    return out;
}

bool inside_rotated_image(const Crop& crop, const Rect& rect) {
    const float back = -angle_radians(crop);
    const Pair c = turn_centre(crop);
    const float w = crop.image[0];
    const float h = crop.image[1];
    // The turned photo is convex, so four corners inside mean the whole rect is inside.
    for (const Pair p : corners(rect)) {
        const Pair q = turn_point(p, back, c);
        // Written so that a NaN corner fails.
        if (!(q[0] >= -tolerance && q[0] <= w + tolerance && q[1] >= -tolerance && q[1] <= h + tolerance)) return false;
    }
    return true;
}

Rect centred_rect(Pair centre, float width, float height) {
    return Rect{centre[0] - width / 2.0f, centre[1] - height / 2.0f, centre[0] + width / 2.0f,
                centre[1] + height / 2.0f};
}

Rect fits_rotated_image(const Crop& crop, const Rect& rect) {
    if (inside_rotated_image(crop, rect)) return rect;
    const float w = crop.image[0];
    const float h = crop.image[1];
    Pair anchor{(rect.x0 + rect.x1) / 2.0f, (rect.y0 + rect.y1) / 2.0f};
    const Pair back = turn_point(anchor, -angle_radians(crop), turn_centre(crop));
    // Scaling about a point off the photo might never fit, so the photo's middle takes over as the
    // anchor.
    if (!(back[0] >= 0.0f && back[0] <= w && back[1] >= 0.0f && back[1] <= h)) anchor = {w / 2.0f, h / 2.0f};
    const float rw = rect.x1 - rect.x0;
    const float rh = rect.y1 - rect.y0;
    float low = 0.0f;
    float high = 1.0f;
    // `low` holds the largest scale known to fit, and the result uses it rather than `mid`. If no
    // tried scale fits, it stays 0 and the rect collapses onto the anchor.
    for (int i = 0; i < scale_halvings; ++i) {
        const float mid = (low + high) / 2.0f;
        if (inside_rotated_image(crop, centred_rect(anchor, mid * rw, mid * rh)))
            low = mid;
        else
            high = mid;
    }
    return centred_rect(anchor, low * rw, low * rh);
}

// Keeps the size, so callers first limit it to the bounds: 90 to 110 within 0 to 100 moves by -10
// to 80 to 100.
Rect shifted_into(const Rect& r, const Rect& b) {
    const float sx = std::max(b.x0 - r.x0, 0.0f) - std::max(r.x1 - b.x1, 0.0f);
    const float sy = std::max(b.y0 - r.y0, 0.0f) - std::max(r.y1 - b.y1, 0.0f);
    return Rect{r.x0 + sx, r.y0 + sy, r.x1 + sx, r.y1 + sy};
}

}  // namespace vantrel_core::edit::crop
