#pragma once
// Where the canvas puts its floating parts: the histogram panel, the brush bar, the zoom bar, the
// navigator's shades and the loading column. Plain arithmetic, bound from QML.
#include "app/ui/widgets/rect.hpp"

namespace vantrel::ui::canvas {

inline constexpr double histogram_panel_width = 256;
inline constexpr double histogram_margin = 14;
inline constexpr double narrow_canvas = 790;  // below this free width the histogram moves up

struct Point {
    double x = 0;
    double y = 0;
};
using widgets::Rect;

struct Canvas {
    double width = 0;
    double height = 0;
    double right_inset = 0;
    double bottom_inset = 0;
};

// The panel is as wide as its box plus the frame padding: 256 for the usual 240 px box.
Point histogram_place(const Canvas& canvas, double panel_height, double panel_width = histogram_panel_width);

// Whether the histogram box shows in its panel: not on a narrow canvas, where the 256 px panel
// would cover a third of the photo's width (the panel keeps the shooting details).
bool histogram_box_fits(const Canvas& canvas);

struct BarPlace {
    double x = 0;
    double y = 0;
    double width = 0;
    bool roomy = false;  // enough room beside the histogram: the bar sits low, else above it
};
// `content_minimum`: the narrowest the bar's items fit in; a bar beside the histogram with less
// room than that goes above the histogram instead, where it has the canvas's width.
BarPlace brush_bar_place(const Canvas& canvas, double bar_height, double histogram_y, double content_minimum = 0);

// The zoom bar: centred left of the right inset, its lower edge 18 above the bottom inset.
Point zoom_bar_place(const Canvas& canvas, double bar_width, double bar_height);

// Shades outside the shown part of the photo, in the navigator's coordinates: top, bottom,
// left, right. Never negative, also when the shown part runs past the miniature.
struct Shades {
    Rect top, bottom, left, right;
};
Shades navigator_shades(double width, double height, Rect view);

struct LoadingColumn {
    double spinner_x = 0;
    double spinner_y = 0;
    double text_y = 0;
};
inline constexpr double loading_spinner = 36;
LoadingColumn loading_column(double width, double height, double text_height);

}  // namespace vantrel::ui::canvas
