#pragma once
// Size rules of the segmented control: each segment's hints from its parts, the control's hints
// from its segments, and where the segments and their parts go.
#include <optional>
#include <span>
#include <vector>

#include "app/ui/widgets/box_layout.hpp"

namespace vantrel::ui::widgets {

inline constexpr double segment_height = 24;
inline constexpr double segment_swatch_size = 8;

struct SegmentParts {
    bool swatch = false;
    Hints label_width;   // the label's own preferred width as minimum and preferred
    Hints label_height;
    std::optional<Hints> trailing_width;
    std::optional<Hints> trailing_height;
};

struct AxisHints {
    Hints horizontal;
    Hints vertical;
};

AxisHints segment_hints(const SegmentParts& parts);
// With no segment: 4 px wide (minimum, preferred and maximum) and at least 4 px high.
AxisHints segmented_control_hints(std::span<const AxisHints> segments);
// Each segment's x and width inside the control, solved against the control's `width`.
std::vector<Placement> solve_segments(std::span<const AxisHints> segments, double width);

struct SegmentRow {
    double swatch_x = 0;
    double label_x = 0;
    double label_width = 0;
    double trailing_x = 0;
    double trailing_width = 0;
};
// The segment's content row over its width: the parts at their preferred widths, 6 px apart,
// centred.
SegmentRow solve_segment_row(const SegmentParts& parts, double width);

}  // namespace vantrel::ui::widgets
