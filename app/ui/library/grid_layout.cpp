/*
 * Works out the photo grid's columns, scroll range and visible items, and what a click on a cell
 * means. grid_metrics() comes first, as the scroll functions take its result. Offsets are content
 * pixels from the top, and item ranges exclude their end. Only ClickRule keeps state between
 * calls.
 */
#include "app/ui/library/grid_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel::ui::library {

GridMetrics grid_metrics(double view_width, int size_step, bool wide_layout) {
    static constexpr std::array<double, 4> kSizes{130, 180, 240, 320};
    const double preferred = kSizes[static_cast<std::size_t>(std::clamp(size_step, 0, 3))] * (wide_layout ? 1.15 : 1.0);
    const double inner = std::max(1.0, view_width - 2 * kGridPadding);
    GridMetrics m;
    // Rounding down keeps cells at least as wide as preferred, except when a single column has to
    // do. With step 1, the wide layout and an inner width of 1000: 180 * 1.15 = 207, so 4 columns
    // of 250 and rows of 217.
    m.columns = std::max(1, static_cast<int>(std::floor(inner / preferred)));
    m.cell = inner / m.columns;
    m.row_height = m.cell * 0.78 + 22;
    return m;
}

int grid_rows(int count, int columns) {
    if (count <= 0 || columns <= 0) return 0;
    // Rounds up: 10 items in 4 columns need (10 + 3) / 4 = 3 rows.
    return (count + columns - 1) / columns;
}

double grid_content_height(int count, const GridMetrics& m, double bottom_margin) {
    return grid_rows(count, m.columns) * m.row_height + std::max(0.0, bottom_margin);
}

VisibleRange visible_range(double offset, double height, int count, const GridMetrics& m) {
    if (count <= 0 || m.row_height <= 0) return {};
    const int rows = grid_rows(count, m.columns);
    const int first_row = std::clamp(static_cast<int>(std::floor(offset / m.row_height)), 0, rows);
    const int end_row = std::clamp(static_cast<int>(std::ceil((offset + height) / m.row_height)), first_row, rows);
    // Partly visible rows count. Offset 300, height 500, rows of 217, 4 columns and 10 items give
    // rows 1 to 3 and the range {4, 10}.
    return {std::min(count, first_row * m.columns), std::min(count, end_row * m.columns)};
}

double clamp_offset(double offset, double height, int count, const GridMetrics& m, double bottom_margin) {
    // Content shorter than the view gives 0, which keeps the clamp's bounds in order.
    const double top = std::max(0.0, grid_content_height(count, m, bottom_margin) - height);
    return std::clamp(offset, 0.0, top);
}

// Scrolls by the least amount that brings the item's row into view; an index out of range changes
// nothing.
double offset_showing(int index, double offset, double height, int count, const GridMetrics& m, double bottom_margin) {
    if (index < 0 || index >= count || m.columns <= 0) return offset;
    const double top = (index / m.columns) * m.row_height;
    const double bottom = top + m.row_height;
    if (top < offset) return clamp_offset(top, height, count, m, bottom_margin);
    if (bottom > offset + height) return clamp_offset(bottom - height, height, count, m, bottom_margin);
    return offset;
}

double offset_after_relayout(double offset, double height, int count, int current, const GridMetrics& before,
                             const GridMetrics& after, double bottom_margin) {
    const double kept = clamp_offset(offset, height, count, after, bottom_margin);
    // Visibility is judged with the old offset and metrics: a current item that was scrolled out
    // of view doesn't pull the view back.
    const VisibleRange shown = visible_range(offset, height, count, before);
    if (current < shown.first || current >= shown.end) return kept;
    return offset_showing(current, kept, height, count, after, bottom_margin);
}

namespace {
bool holds(ModifierPair pair, bool control, bool shift) {
    // An empty pair would otherwise match every click. Extra keys don't prevent a match, so
    // Ctrl+Shift can both toggle and extend.
    if (!pair.control && !pair.shift) return false;
    return (!pair.control || control) && (!pair.shift || shift);
}
}  // namespace

ClickResult ClickRule::press(int index, bool control, bool shift, ModifierPair toggle_pair, ModifierPair range_pair,
                             double now_ms) {
    ClickResult r;
    r.toggle = holds(toggle_pair, control, shift);
    r.extend = holds(range_pair, control, shift);
    if (r.toggle || r.extend) {
        r.action = ClickAction::modify;
        // -1 stands for no previous click, so a plain click after a modified one can't open.
        last_index_ = -1;
        return r;
    }
    const bool again = index == last_index_ && now_ms - last_ms_ < kDoubleClickMs;
    r.action = again ? ClickAction::open : ClickAction::select;
    // Forgetting the item after an open makes a quick third click select instead of opening again.
    last_index_ = again ? -1 : index;
    last_ms_ = now_ms;
    return r;
}

}  // namespace vantrel::ui::library
