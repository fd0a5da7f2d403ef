#pragma once
// The drawings over the photo: the brush's hardness dots, the colour picker's swatch, the look
// of the spot rings and the sizes of the mask shape handles. Plain arithmetic, bound from QML.
#include "app/ui/canvas/canvas_geometry.hpp"

namespace vantrel::ui::canvas {

// The dotted circle inside the brush ring: radius h = hardness × r / 100, about one 3 px dot
// per 7 px of its circumference, at least 8 and at most 120. None at 97 % hardness or more, nor
// for a circle under 4 px: there it would sit on the ring or be a blot.
struct HardnessDots {
    double radius = 0;
    int count = 0;  // 0: no dots
};
HardnessDots hardness_dots(double brush_radius, double hardness);
// The top-left corner of dot `index` of `count`, relative to the ring's box (2r × 2r): angle
// index × 360 / count degrees, clockwise from the right.
Point hardness_dot(double brush_radius, double dots_radius, int count, int index);

// The swatch (44 px) sits up and right of the pointer, `large_handles` 36 px away, else 14; it
// moves to the left when it would cross the canvas's right edge and below the pointer when it
// would cross the top.
inline constexpr double swatch_size = 44;
Point swatch_place(double pointer_x, double pointer_y, double canvas_width, bool large_handles);

// A colour with 8-bit channels and an alpha from 0 to 1; `accent` takes the palette's accent in
// place of r, g, b.
struct Paint {
    bool accent = false;
    int r = 0, g = 0, b = 0;
    double alpha = 0;
    bool operator==(const Paint&) const = default;
};
// The outer and inner rings of a spot marker: the spot itself or its source, selected, or
// under attention (its part selected, or highlighted from the spot list).
struct RingLook {
    Paint fill;
    Paint border;
    double border_width = 0;
    Paint inner;
    bool operator==(const RingLook&) const = default;
};
RingLook ring_look(bool is_source, bool selected, bool highlighted);

// A mask shape handle: its touch box (36 with large handles, else 22) and the disc (14 while
// hovered or held, else 12).
double mask_handle_box(bool large_handles);
double mask_handle_disc(bool hovered_or_held);

}  // namespace vantrel::ui::canvas
