// Dragging the crop rectangle's handles: moved edges, a minimum size, the enforced ratio, the
// bounding box of the turned photo, then the photo's own turned outline by bisection.
#include "records/edit/crop/geometry.hpp"

#include <algorithm>

namespace vantrel_core::edit {
namespace {

constexpr float min_side = 16.0f;
constexpr int share_halvings = 20;

// lo when v < lo, hi when v > hi, else v; when the limits cross, the bounds' side wins so
// that the result stays within the bounds (a rect fitted smaller than the minimum size).
float clamp_low_bound(float v, float lo, float hi) { return v < lo ? lo : v > std::max(hi, lo) ? std::max(hi, lo) : v; }
float clamp_high_bound(float v, float lo, float hi) { return v < std::min(lo, hi) ? std::min(lo, hi) : v > hi ? hi : v; }

bool moves_left(std::uint8_t h) { return h == 0 || h == 6 || h == 7; }
bool moves_right(std::uint8_t h) { return h == 2 || h == 3 || h == 4; }
bool moves_top(std::uint8_t h) { return h == 0 || h == 1 || h == 2; }
bool moves_bottom(std::uint8_t h) { return h == 4 || h == 5 || h == 6; }

Rect moved_whole(const Rect& s, const Rect& b, float dx, float dy) {
    return crop::shifted_into(Rect{s.x0 + dx, s.y0 + dy, s.x1 + dx, s.y1 + dy}, b);
}

Rect moved_free(const Rect& s, std::uint8_t h, const Rect& b, float u, float dx, float dy) {
    Rect r = s;
    if (moves_left(h)) r.x0 = clamp_low_bound(s.x0 + dx, b.x0, s.x1 - u);
    if (moves_right(h)) r.x1 = clamp_high_bound(s.x1 + dx, s.x0 + u, b.x1);
    if (moves_top(h)) r.y0 = clamp_low_bound(s.y0 + dy, b.y0, s.y1 - u);
    if (moves_bottom(h)) r.y1 = clamp_high_bound(s.y1 + dy, s.y0 + u, b.y1);
    return r;
}

Rect moved_corner(const Rect& s, std::uint8_t h, const Rect& b, float u, float dx, float dy, float r) {
    const bool left = moves_left(h);
    const bool top = moves_top(h);
    const float cw = std::max(left ? s.x1 - (s.x0 + dx) : (s.x1 + dx) - s.x0, u);
    const float ch = std::max(top ? s.y1 - (s.y0 + dy) : (s.y1 + dy) - s.y0, u);
    float w = cw;
    float hgt = cw / r;
    if (!(cw / ch > r)) {
        hgt = ch;
        w = r * ch;
    }
    // A fixed side outside the bounds leaves no room rather than a negative one.
    const float across = std::max(left ? s.x1 - b.x0 : b.x1 - s.x0, 0.0f);
    const float down = std::max(top ? s.y1 - b.y0 : b.y1 - s.y0, 0.0f);
    if (w > across) {
        w = across;
        hgt = w / r;
    }
    if (hgt > down) {
        hgt = down;
        w = r * hgt;
    }
    Rect out = s;
    if (left)
        out.x0 = s.x1 - w;
    else
        out.x1 = s.x0 + w;
    if (top)
        out.y0 = s.y1 - hgt;
    else
        out.y1 = s.y0 + hgt;
    return out;
}

// Top or bottom edge with the ratio kept: centred horizontally on the start rect.
Rect moved_row_edge(const Rect& s, bool top, const Rect& b, float u, float dy, float r) {
    const float mx = (s.x0 + s.x1) / 2.0f;
    const float hmax = 2.0f * std::min(mx - b.x0, b.x1 - mx) / r;
    float hgt = std::max(top ? s.y1 - (s.y0 + dy) : (s.y1 + dy) - s.y0, u);
    hgt = std::min(hgt, top ? s.y1 - b.y0 : b.y1 - s.y0);
    hgt = std::max(std::min(hgt, hmax), 0.0f);
    Rect out = s;
    if (top)
        out.y0 = s.y1 - hgt;
    else
        out.y1 = s.y0 + hgt;
    out.x0 = mx - r * hgt / 2.0f;
    out.x1 = mx + r * hgt / 2.0f;
    return out;
}

// Left or right edge with the ratio kept: centred vertically on the start rect.
Rect moved_column_edge(const Rect& s, bool left, const Rect& b, float u, float dx, float r) {
    const float my = (s.y0 + s.y1) / 2.0f;
    const float wmax = 2.0f * std::min(my - b.y0, b.y1 - my) * r;
    float w = std::max(left ? s.x1 - (s.x0 + dx) : (s.x1 + dx) - s.x0, u);
    w = std::min(w, left ? s.x1 - b.x0 : b.x1 - s.x0);
    w = std::max(std::min(w, wmax), 0.0f);
    Rect out = s;
    if (left)
        out.x0 = s.x1 - w;
    else
        out.x1 = s.x0 + w;
    out.y0 = my - w / (2.0f * r);
    out.y1 = my + w / (2.0f * r);
    return out;
}

bool differs(float a, float b) { return !(a == b); }

}  // namespace

Rect Crop::move_handle(const Rect& start, std::uint8_t handle, bool enforced, const Rect& bounds, float dx, float dy,
                       float r) {
    if (handle > 8) return start;  // no such handle
    if (handle == 8) return moved_whole(start, bounds, dx, dy);
    const float u = std::min({min_side, bounds.x1 - bounds.x0, bounds.y1 - bounds.y0});
    if (!enforced) return moved_free(start, handle, bounds, u, dx, dy);
    switch (handle) {
        case 1: return moved_row_edge(start, true, bounds, u, dy, r);
        case 5: return moved_row_edge(start, false, bounds, u, dy, r);
        case 7: return moved_column_edge(start, true, bounds, u, dx, r);
        case 3: return moved_column_edge(start, false, bounds, u, dx, r);
        default: return moved_corner(start, handle, bounds, u, dx, dy, r);
    }
}

void Crop::begin_drag(std::uint8_t handle, Pair point) {
    drag = CropDrag{handle, rect, point};
    straighten_base.reset();
}

bool Crop::drag_to(float x, float y) {
    if (!drag) return false;
    const CropDrag d = *drag;
    const float dx = x - d.start_point[0];
    const float dy = y - d.start_point[1];
    const auto ratio = crop::enforced_ratio(*this);
    const Rect bounds = crop::rotated_bounds(*this);
    const auto moved = [&](float share) {
        return move_handle(d.start_rect, d.handle, ratio.has_value(), bounds, share * dx, share * dy,
                           ratio.value_or(1.0f));
    };
    Rect next = moved(1.0f);
    if (!crop::inside_rotated_image(*this, next) && crop::inside_rotated_image(*this, d.start_rect)) {
        // The largest share of the movement that keeps the rect on the turned photo.
        float low = 0.0f;
        float high = 1.0f;
        for (int i = 0; i < share_halvings; ++i) {
            const float mid = (low + high) / 2.0f;
            if (crop::inside_rotated_image(*this, moved(mid)))
                low = mid;
            else
                high = mid;
        }
        next = moved(low);
    }
    const bool changed = differs(next.x0, rect.x0) || differs(next.y0, rect.y0) || differs(next.x1, rect.x1) ||
                         differs(next.y1, rect.y1);
    rect = next;
    return changed;
}

}  // namespace vantrel_core::edit
