#pragma once
// The arithmetic behind the editor's view of the open photo, free of the editor and the UI: the
// photo's bounds, the fitted view, zoom limits, clamped pans and placing a picture where the
// photo will appear. Canvas lengths are physical pixels; photo space is the photo turned about
// its centre.
#include "engine/display/view.hpp"

#include <cstdint>
#include <optional>
#include <utility>

namespace vantrel::editor {

using ViewTransform = irisel::display::View;

struct Bounds {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// The canvas and the strips panels cover along its right and bottom edges.
struct CanvasArea {
    float width = 0, height = 0, covered_width = 0, covered_height = 0;
};

// Where the view was when the last photo was left: its centre in fractions of the picture, the
// picture's pixel size and the scale (picture pixels per canvas pixel).
struct OpeningPlacement {
    float centre_x = 0, centre_y = 0;
    std::uint32_t width = 0, height = 0;
    float scale = 1;
};

// Where a picture lands on the canvas, in logical pixels.
struct Placement {
    double x = 0, y = 0, width = 0, height = 0;
};

namespace view {

inline constexpr float kRadiansPerDegree = 0.017453292f;
// Logical margin around the fitted photo; the crop tool shows the whole photo with more room.
inline constexpr float kMargin = 32;
inline constexpr float kCropToolMargin = 64;
// Canvas pixels of the photo a pan always leaves in view.
inline constexpr float kPanKeep = 96;
// The closest zoom: 1600 %.
inline constexpr float kMinScale = 0.0625f;

// (quarter turns × 90 + straighten degrees) in radians.
float photo_angle(std::uint8_t quarter, float straighten);
// The whole w × h photo (sizes truncated to whole pixels) turned about its centre.
Bounds turned_bounds(float width, float height, float angle);
// The logical margin in physical pixels.
float margin_pixels(bool crop_tool_open, float factor);
// The canvas less the covered strips and twice the margin, each axis at least 1.
std::pair<float, float> available_area(const CanvasArea& canvas, float margin);
// The bounds fitted into the uncovered canvas with the margin, centred.
ViewTransform fit_view(const Bounds& bounds, const CanvasArea& canvas, float margin, float angle);
// The requested scale within 1/16 and max(fit, 1).
float clamped_scale(float fit_scale, float requested);
// A zoom that lands within 0.1 % of a fit that is no enlargement goes to the fit itself.
bool snaps_to_fit(float fit_scale, float clamped);
// The view at the new scale with the photo point under canvas point (x, y) kept in place.
ViewTransform zoomed_about(const ViewTransform& old, float scale, float x, float y);
// The origin with at least 96 canvas pixels (at most half the bounds) of the photo in view.
std::pair<float, float> clamped_origin(const Bounds& bounds, float canvas_width, float canvas_height, float scale,
                                       float x, float y);
// The uncovered part of the canvas, each axis at least 1: what the user sees of the photo.
std::pair<float, float> visible_area(const CanvasArea& canvas);
// The origin moved so that the photo covers as much of the uncovered canvas as it can on each
// axis: a photo larger than that area leaves no band beside it, a smaller one stays whole in view.
std::pair<float, float> filled_origin(const Bounds& bounds, const CanvasArea& canvas, float scale, float x, float y);
// The view carried over from the last photo onto a `width` × `height` one: at the kept scale, the
// centre of the uncovered canvas on the same fraction of the photo, then filled as above.
std::pair<float, float> carried_origin(const OpeningPlacement& kept, std::uint32_t width, std::uint32_t height,
                                       const Bounds& bounds, const CanvasArea& canvas);
// Shows a picture at the opening placement when its aspect matches within 2 % (also turned by a
// quarter), else fitted like the photo.
Placement place_picture(std::uint32_t width, std::uint32_t height, const std::optional<OpeningPlacement>& opening,
                        const CanvasArea& canvas, float margin, float factor);
bool same_view(const ViewTransform& a, const ViewTransform& b);

}  // namespace view
}  // namespace vantrel::editor
