#include "app/ui/widgets/scroll_bar_geometry.hpp"

#include <algorithm>

namespace vantrel::ui::widgets {

double ScrollBarGeometry::handle_length() const {
    return std::max(scroll_handle_min_length, track_length() * visible_height / std::max(content_height, 1.0));
}

double ScrollBarGeometry::handle_offset(double offset) const {
    const double range = scroll_range();
    if (range <= 0) return 0;
    // A handle longer than its track (a list under 30 px) stays at the top.
    return std::clamp(-offset / range, 0.0, 1.0) * std::max(handle_travel(), 0.0);
}

std::optional<double> ScrollBarGeometry::dragged_offset(double start_offset, double moved) const {
    if (!draggable()) return std::nullopt;
    const double range = scroll_range();
    return std::clamp(start_offset - moved * range / handle_travel(), -range, 0.0);
}

}  // namespace vantrel::ui::widgets
