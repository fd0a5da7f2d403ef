#include "app/ui/canvas/canvas_geometry.hpp"

#include <algorithm>

namespace vantrel::ui::canvas {

namespace {
double free_width(const Canvas& canvas) { return canvas.width - canvas.right_inset; }
}  // namespace

Point histogram_place(const Canvas& canvas, double panel_height, double panel_width) {
    const double lift = free_width(canvas) < narrow_canvas ? 66 : 18;
    return {free_width(canvas) - panel_width - histogram_margin,
            canvas.height - panel_height - canvas.bottom_inset - lift};
}

bool histogram_box_fits(const Canvas& canvas) { return free_width(canvas) >= narrow_canvas; }

BarPlace brush_bar_place(const Canvas& canvas, double bar_height, double histogram_y, double content_minimum) {
    const double room = free_width(canvas) - 568;
    const bool roomy = room >= std::max(360.0, content_minimum);
    const double width = std::min(600.0, roomy ? room : free_width(canvas) - 28);
    const double y = roomy ? canvas.height - bar_height - canvas.bottom_inset - 66 : histogram_y - bar_height - 10;
    return {(free_width(canvas) - width) / 2, y, width, roomy};
}

Point zoom_bar_place(const Canvas& canvas, double bar_width, double bar_height) {
    const double width = std::max(0.0, bar_width);
    return {(free_width(canvas) - width) / 2, canvas.height - canvas.bottom_inset - bar_height - 18};
}

Shades navigator_shades(double width, double height, Rect view) {
    const auto positive = [](double v) { return std::max(0.0, v); };
    const double top = std::clamp(view.y, 0.0, height);
    const double bottom = std::clamp(view.y + view.height, top, height);
    const double left = std::clamp(view.x, 0.0, width);
    const double right = std::clamp(view.x + view.width, left, width);
    return {
        {0, 0, positive(width), top},
        {0, bottom, positive(width), height - bottom},
        {0, top, left, bottom - top},
        {right, top, width - right, bottom - top},
    };
}

LoadingColumn loading_column(double width, double height, double text_height) {
    const double spinner_y = (height - (loading_spinner + 14 + text_height)) / 2;
    return {std::max(0.0, (width - loading_spinner) / 2), spinner_y, spinner_y + loading_spinner + 14};
}

}  // namespace vantrel::ui::canvas
