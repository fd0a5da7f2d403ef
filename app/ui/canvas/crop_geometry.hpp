#pragma once
// The crop overlay's geometry: the shade around the crop box, its guide lines, the eight resize
// handles with their marks and cursors, the rotate knob's place and the angle read-out.
#include "app/ui/canvas/canvas_geometry.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::ui::canvas {

// The four bands outside the box (top, bottom, left, right); a box touching or passing an edge
// leaves that band empty, never negative.
Shades crop_shades(double width, double height, Rect box);

// Guide lines per direction: thirds, or twelfths while straightening (fainter).
struct CropGrid {
    int lines = 0;
    int divisions = 0;
    int alpha = 0;  // of white, 0..255
};
CropGrid crop_grid(bool fine);

// Handles 0-7 run clockwise from the top-left corner (0 top-left, 1 top, 2 top-right, 3 right,
// 4 bottom-right, 5 bottom, 6 bottom-left, 7 left); 8 is the box itself.
inline constexpr int crop_handle_count = 8;
inline constexpr double crop_handle_size = 32;  // the touch box, centred on the handle's point
enum class ResizeCursor { nwse, ns, nesw, ew };
struct CropHandle {
    double fx = 0;  // the handle's point on the box, as fractions of its size
    double fy = 0;
    ResizeCursor cursor = ResizeCursor::ew;
    bool corner = false;
};
// An index outside 0-7 gets the top-left point and the east-west cursor.
CropHandle crop_handle(int index);
// The touch box's top-left corner.
Point crop_handle_place(int index, Rect box);
// The white bars of a handle, in its touch box: an L opening into the box at the corners, one
// bar along the edge elsewhere.
std::vector<Rect> crop_handle_marks(int index);

// The rotate knob's 32 px touch box: centred above the box, its top 50 px above the box's top.
inline constexpr double rotate_knob_lift = 50;
Point rotate_knob_place(Rect box);

// The straighten angle with one decimal and a degree sign; the decimal point becomes the
// locale's separator when that is one ASCII character. "-0.0" reads "0.0".
std::string angle_text(double degrees, std::string_view decimal_separator);

}  // namespace vantrel::ui::canvas
