#pragma once
// The hue range strip's arithmetic: where the centre and the two range ends sit on the bar, the
// hue or range a pointer position stands for, what a press decides, and the colour shift's
// caption. The bar is inset 7 px at each end; a bar with no room left (width 14 px or less)
// answers nothing, so no division by zero ever reaches an edit.
#include <optional>
#include <string>

namespace vantrel::ui::develop {

inline constexpr double hue_strip_inset = 7;
inline constexpr double hue_strip_grab = 12;  // px around the handle or a marker that grab it
inline constexpr double hue_range_reset = 60;
inline constexpr double hue_range_min = 15;
inline constexpr double hue_range_max = 360;

// a - floor(a / 360) * 360: any angle into [0, 360).
double wrap_degrees(double a);

// Whole degrees in [0, 360) for a pointer at x on a strip `width` wide; the right end is 0.
std::optional<double> hue_from_x(double x, double width);
// The full range, in 5° steps within [15, 360], that puts an end under a pointer at x.
std::optional<double> range_from_x(double x, double width, double hue);

struct StripPositions {
    double centre = 0;
    double left = 0;   // the end at hue - range / 2, wrapped onto the bar
    double right = 0;  // the end at hue + range / 2, wrapped onto the bar
};
StripPositions strip_positions(double width, double hue, double range);

struct StripPress {
    bool range_mode = false;
    std::optional<double> hue;  // the centre jumps here when set
};
// A press at x: an end within 12 px and nearer than the centre starts range mode; otherwise a
// press more than 12 px from the handle moves the centre there.
StripPress strip_press(double x, double width, double hue, double range);

// The handle's diameter: 16 pressed (not in range mode), 14 hovered or pressed on an end, 12 idle.
double handle_size(bool pressed, bool range_mode, bool active);
// An end marker's width: 6 while an end is dragged, else 4.
double marker_width(bool pressed, bool range_mode);

// "Red ± 15°"; "All colors" from 360 on. Hue names by 30° sectors from red, halves away from zero.
std::string color_shift_text(double hue, double range);

}  // namespace vantrel::ui::develop
