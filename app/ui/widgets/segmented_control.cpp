/*
 * Sizes the control from the inside out and places it from the outside in. Parts become cells,
 * cells a segment's hints, and those the control's hints; a given width is then split among the
 * segments, and a segment's width among its parts. Hints and placement share the same cells and
 * gaps, so a change to one must reach the other.
 */
#include "app/ui/widgets/segmented_control.hpp"

#include <algorithm>

namespace vantrel::ui::widgets {

namespace {

constexpr Box control_row{2, 2, 2, Alignment::stretch};
// Has to equal control_row's two paddings: it stands for them in the height and in the empty
// control.
constexpr double frame = 4;  // 2 px padding on both sides

// Returns swatch, label and trailing part in this order, absent ones flagged off, because
// solve_segment_row picks them by index.
std::vector<Cell> part_cells(const SegmentParts& parts, bool horizontal) {
    const Hints swatch{segment_swatch_size, segment_swatch_size, segment_swatch_size, 1};
    std::vector<Cell> cells;
    cells.push_back({swatch, parts.swatch});
    cells.push_back({horizontal ? parts.label_width : parts.label_height});
    const auto& trailing = horizontal ? parts.trailing_width : parts.trailing_height;
    cells.push_back({trailing.value_or(Hints{}), trailing.has_value()});
    return cells;
}

}  // namespace

AxisHints segment_hints(const SegmentParts& parts) {
    const auto row = part_cells(parts, true);
    Hints h = box_hints(row, Box{0, 0, 6, Alignment::center});
    // Lifts the limit set by the parts, so a segment can grow wider than its content.
    h.max = unbounded;
    return {h, cross_hints(part_cells(parts, false))};
}

AxisHints segmented_control_hints(std::span<const AxisHints> segments) {
    if (segments.empty()) return {Hints{frame, frame, frame, 0}, Hints{frame, frame, unbounded, 0}};
    std::vector<Cell> row;
    double min_height = 0;
    double max_height = unbounded;
    double preferred_height = 0;
    for (const AxisHints& s : segments) {
        row.push_back({s.horizontal});
        min_height = std::max(min_height, s.vertical.min);
        max_height = std::min(max_height, s.vertical.max);
        preferred_height = std::max({preferred_height, s.vertical.min, s.vertical.preferred});
    }
    Hints horizontal = box_hints(row, control_row);
    horizontal.max = unbounded;
    // The tallest minimum beats the lowest maximum: segments of 20 to 22 px and 24 to 30 px give
    // 24 for both, and the control is 28 px high with the frame.
    max_height = std::max(max_height, min_height);
    preferred_height = std::min(preferred_height, max_height);
    return {horizontal,
            Hints{min_height + frame, preferred_height + frame, max_height + frame, 0}};
}

std::vector<Placement> solve_segments(std::span<const AxisHints> segments, double width) {
    std::vector<Cell> row;
    for (const AxisHints& s : segments) row.push_back({s.horizontal});
    return solve_box(row, control_row, width);
}

SegmentRow solve_segment_row(const SegmentParts& parts, double width) {
    const auto cells = part_cells(parts, true);
    // The gap of 6 and the centring repeat the Box in segment_hints; keep the two alike.
    const auto placed = solve_box(cells, Box{0, 0, 6, Alignment::center}, width);
    return {placed[0].position, placed[1].position, placed[1].size, placed[2].position,
            placed[2].size};
}

}  // namespace vantrel::ui::widgets
