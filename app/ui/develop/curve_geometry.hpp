#pragma once
// The tone-curve editor's geometry: a plot inset 6 px in the editor, curve units with (0, 0) at
// the bottom left and (1, 1) at the top right.
#include <optional>
#include <string>
#include <vector>

namespace vantrel::ui::develop {

inline constexpr double curve_plot_inset = 6;

struct CurvePoint {
    double x = 0;
    double y = 0;
};

// Curve units of a pointer at (mx, my) in editor coordinates, unclamped (the border gives values
// outside 0…1). An editor of 12 px or less has no plot: nothing.
std::optional<CurvePoint> curve_of_pointer(double mx, double my, double width, double height);
// Plot-area coordinates of a curve point.
CurvePoint plot_of_curve(CurvePoint point, double plot_width, double plot_height);
// The reset button works while the shown channel has a row and that row is not the identity
// (an empty path).
bool curve_reset_enabled(const std::vector<std::string>& paths, int channel);

}  // namespace vantrel::ui::develop
