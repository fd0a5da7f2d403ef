/*
 * Converts between pointer positions and curve units, turning y over because item coordinates grow
 * downwards. The inset is taken off on the way in but not added on the way out.
 */
#include "app/ui/develop/curve_geometry.hpp"

namespace vantrel::ui::develop {

std::optional<CurvePoint> curve_of_pointer(double mx, double my, double width, double height) {
    const double plot_width = width - 2 * curve_plot_inset;
    const double plot_height = height - 2 * curve_plot_inset;
    if (plot_width <= 0 || plot_height <= 0) return std::nullopt;
    // In an editor 212 px square, the pointer (106, 56) gives (0.5, 0.75).
    return CurvePoint{(mx - curve_plot_inset) / plot_width, 1 - (my - curve_plot_inset) / plot_height};
}

CurvePoint plot_of_curve(CurvePoint point, double plot_width, double plot_height) {
    return {point.x * plot_width, (1 - point.y) * plot_height};
}

bool curve_reset_enabled(const std::vector<std::string>& paths, int channel) {
    if (channel < 0 || channel >= static_cast<int>(paths.size())) return false;
    return !paths[static_cast<std::size_t>(channel)].empty();
}

}  // namespace vantrel::ui::develop
