// The crop tool's changes to a crop: aspect, lock, portrait, straightening, quarter turns and
// carrying the crop over to another image size.
#include "records/edit/crop/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel_core::edit {
namespace {

float width_of(const Rect& r) { return r.x1 - r.x0; }
float height_of(const Rect& r) { return r.y1 - r.y0; }
Pair centre_of(const Rect& r) { return {(r.x0 + r.x1) / 2.0f, (r.y0 + r.y1) / 2.0f}; }

constexpr float straighten_limit = 45.0f;
constexpr float straighten_step = 0.0001f;

}  // namespace

// Reshapes the rect about its own centre; without an enforced ratio the rect stays as it is. A 300
// × 200 rect at ratio 1 becomes about 245 × 245.
void Crop::apply_aspect() {
    const auto r = crop::enforced_ratio(*this);
    if (!r) return;
    const Rect b = crop::rotated_bounds(*this);
    const float bw = width_of(b);
    const float bh = height_of(b);
    // The width that keeps the area at the new ratio, limited by the bounds.
    float nw = std::min(std::sqrt(width_of(rect) * height_of(rect) * *r), bw);
    float nh = nw / *r;
    // Too tall for the bounds, so the height decides instead. This only narrows the width, which
    // therefore still respects its own limit.
    if (bh < nh) {
        nh = bh;
        nw = *r * bh;
    }
    const Rect placed = crop::shifted_into(crop::centred_rect(centre_of(rect), nw, nh), b);
    rect = crop::fits_rotated_image(*this, placed);
}

void Crop::toggle_portrait() {
    portrait = !portrait;
    straighten_base.reset();
    if (locked) {
        apply_aspect();
        return;
    }
    const Rect b = crop::rotated_bounds(*this);
    const float dw = width_of(rect);
    const float dh = height_of(rect);
    // One factor for both sides keeps the swapped shape: 300 × 200 in bounds of the same size
    // gives k = 0.667 and a rect of about 133 × 200.
    const float k = std::min({width_of(b) / dh, height_of(b) / dw, 1.0f});
    const Rect placed = crop::shifted_into(crop::centred_rect(centre_of(rect), dh * k, dw * k), b);
    rect = crop::fits_rotated_image(*this, placed);
}

Crop Crop::rescaled(std::uint32_t width, std::uint32_t height) const {
    const float nw = static_cast<float>(width);
    const float nh = static_cast<float>(height);
    if (image[0] == nw && image[1] == nh) return *this;
    Crop out = *this;
    // The lower limit of 1 avoids dividing by an image side of zero.
    const float sx = nw / std::max(image[0], 1.0f);
    const float sy = nh / std::max(image[1], 1.0f);
    out.rect = Rect{rect.x0 * sx, rect.y0 * sy, rect.x1 * sx, rect.y1 * sy};
    out.image = {nw, nh};
    out.drag.reset();
    // The saved rect is in the old image's pixels and would be wrong at the new size.
    out.straighten_base.reset();
    return out;
}

void Crop::choose_aspect(std::int64_t choice) {
    // Negative choices become 0, the photo's own ratio. Choices past the table are kept, but
    // enforce no ratio.
    aspect = static_cast<std::uint64_t>(std::max<std::int64_t>(choice, 0));
    locked = true;
    straighten_base.reset();
    apply_aspect();
}

void Crop::set_locked(bool on) {
    locked = on;
    straighten_base.reset();
    apply_aspect();
}

bool Crop::set_straighten(float degrees) {
    // A NaN would pass through both the clamp and the step test below and end up in the crop.
    if (std::isnan(degrees)) return false;
    const float angle = std::clamp(degrees, -straighten_limit, straighten_limit);
    if (std::fabs(angle - straighten) < straighten_step) return false;
    // Saved on the first change only; the other reshaping methods clear it, so the next
    // straightening starts from their rect.
    if (!straighten_base) straighten_base = rect;
    straighten = angle;
    // Always from the saved rect, so that turning the angle back restores it.
    rect = crop::fits_rotated_image(*this, *straighten_base);
    return true;
}

void Crop::turn(int direction) {
    const int step = direction < 0 ? -1 : 1;
    const Pair c = crop::turn_centre(*this);
    const Pair m = centre_of(rect);
    // A quarter turn exactly, without the float sine's residue.
    const Pair turned = step > 0 ? Pair{c[0] - (m[1] - c[1]), c[1] + (m[0] - c[0])}
                                 : Pair{c[0] + (m[1] - c[1]), c[1] - (m[0] - c[0])};
    const Rect swapped = crop::centred_rect(turned, height_of(rect), width_of(rect));
    // Adding 4 keeps the sum from going negative: 0 turned back gives 3.
    quarter = static_cast<std::uint8_t>((quarter + 4 + step) % 4);
    portrait = !portrait;
    straighten_base.reset();
    // Fitted last, because the test reads the new `quarter`.
    rect = crop::fits_rotated_image(*this, swapped);
}

}  // namespace vantrel_core::edit
