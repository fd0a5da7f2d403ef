/*
 * Maps positions on the photo to canvas coordinates and writes the SVG path text drawn there. A
 * point given in fractions of the unturned photo goes through photo_point, which scales it to
 * pixels and turns it about the centre, and then through to_canvas, which takes off the view's
 * origin and divides by the scale. mask_guides runs its points through both, so handles and path
 * stay on the photo as it pans, zooms or turns. No state is kept, so an OverlayFrame has to be
 * built anew once the view, scale factor or crop angle changes.
 */
#include "app/editor/view/overlay_paths.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vantrel::editor::view {
namespace {

using vantrel_core::edit::MaskShape;

constexpr float kDegreesPerRadian = 57.29578f;
// Half the length of a linear mask's guide lines: longer than any canvas.
constexpr float kGuideReach = 4000;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, float k) { return {a.x * k, a.y * k}; }

void append_line(std::string& path, Point from, Point to) {
    fmt::format_to(std::back_inserter(path), "M {} {} L {} {} ", from.x, from.y, to.x, to.y);
}

}  // namespace

float OverlayFrame::long_side() const { return std::max(width, height); }

Point OverlayFrame::to_canvas(Point photo) const {
    // The view's scale counts photo pixels per physical pixel, so the factor makes it photo pixels
    // per logical pixel. At scale 2 and factor 1.5, k is 3 and a point 300 photo pixels right of
    // the origin lands at x = 100.
    const float k = view.scale * factor;
    return {(photo.x - view.origin_x) / k, (photo.y - view.origin_y) / k};
}

float OverlayFrame::to_canvas(float length) const { return length / (view.scale * factor); }

Point OverlayFrame::photo_point(float u, float v) const {
    const float cx = width / 2, cy = height / 2, c = std::cos(angle), s = std::sin(angle);
    // The turn is done in pixels, not in fractions, which would skew a photo that is not square.
    const float dx = u * width - cx, dy = v * height - cy;
    return {cx + dx * c - dy * s, cy + dx * s + dy * c};
}

std::string spot_label(float radius) { return fmt::format("{:.1f} %", radius * 100); }

void append_arrow(std::string& path, Point centre, Point source, float r) {
    const Point delta = source - centre;
    const float d = std::hypot(delta.x, delta.y);
    // The shaft is d - 2r - 8 long, so this leaves out arrows with no room for one; for r = 10 the
    // distance must exceed 28. Written as a negation, it also returns for NaN.
    if (!(d > 2 * r + 8)) return;
    const Point u = delta * (1 / d);
    const Point n{-u.y, u.x};
    const Point tip = centre + u * (r + 8);
    const Point shaft_end = source - u * r, point = centre + u * r;
    const Point wing_a = tip + n * 4, wing_b = tip - n * 4;
    fmt::format_to(std::back_inserter(path), "M {} {} L {} {} M {} {} L {} {} L {} {} Z ", tip.x, tip.y, shaft_end.x,
                   shaft_end.y, point.x, point.y, wing_a.x, wing_a.y, wing_b.x, wing_b.y);
}

MaskGuides mask_guides(const MaskShape& shape, const OverlayFrame& frame) {
    MaskGuides out;
    const auto on_canvas = [&](float u, float v) { return frame.to_canvas(frame.photo_point(u, v)); };
    if (const auto* linear = std::get_if<MaskShape::Linear>(&shape.value)) {
        const Point a = on_canvas(linear->start[0], linear->start[1]);
        const Point b = on_canvas(linear->end[0], linear->end[1]);
        const Point mid = on_canvas((linear->start[0] + linear->end[0]) / 2, (linear->start[1] + linear->end[1]) / 2);
        out.handles = {{0, mid.x, mid.y}, {1, a.x, a.y}, {2, b.x, b.y}};
        const Point delta = b - a;
        // The floor keeps the division below finite when start and end coincide; delta is then
        // zero and the three lines shrink to points.
        const float length = std::max(std::hypot(delta.x, delta.y), 0.001f);
        const Point offset = Point{-delta.y, delta.x} * (kGuideReach / length);
        for (const Point p : {a, mid, b}) append_line(out.path, p - offset, p + offset);
    } else if (const auto* radial = std::get_if<MaskShape::Radial>(&shape.value)) {
        const float w = frame.width, h = frame.height, l = frame.long_side();
        const float rho = radial->rotation;
        // Axis ends in fractions of the photo, so they turn with it.
        const Point first{radial->radius[0] * l * std::cos(rho) / w, radial->radius[0] * l * std::sin(rho) / h};
        // Radii are fractions of the long side, so each part is divided by the photo's width or
        // height to become a fraction of that side. For 6000 × 4000, radii of 0.1 and no rotation,
        // both axes are 600 pixels long: first is {0.1, 0} and second {0, -0.15}.
        const Point second{radial->radius[1] * l * std::sin(rho) / w, -radial->radius[1] * l * std::cos(rho) / h};
        const Point c{radial->center[0], radial->center[1]};
        const Point centre = on_canvas(c.x, c.y);
        const Point end_a = on_canvas(c.x + first.x, c.y + first.y);
        const Point end_b = on_canvas(c.x + second.x, c.y + second.y);
        const Point opposite = on_canvas(c.x - first.x, c.y - first.y);
        out.handles = {{0, centre.x, centre.y}, {1, end_a.x, end_a.y}, {2, end_b.x, end_b.y}};
        const float rx = frame.to_canvas(radial->radius[0] * l), ry = frame.to_canvas(radial->radius[1] * l);
        const float degrees = (rho + frame.angle) * kDegreesPerRadian;
        // An SVG arc whose ends coincide draws nothing, so the ellipse is two half arcs: from the
        // first axis end to the opposite one and back.
        out.path = fmt::format("M {0} {1} A {2} {3} {4} 1 0 {5} {6} A {2} {3} {4} 1 0 {7} {8} Z", end_a.x, end_a.y, rx,
                               ry, degrees, opposite.x, opposite.y, end_a.x, end_a.y);
    }
    return out;
}

float mask_unit(const OverlayFrame& frame) { return frame.to_canvas(frame.long_side() * 0.001f); }

}  // namespace vantrel::editor::view
