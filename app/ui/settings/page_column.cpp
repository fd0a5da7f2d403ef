/*
 * Combines size needs along or across a stack and places the page column's bodies. The width comes
 * first: column_width_info and column_width settle the column, and body_width gives the width at
 * which a caller can measure a body's height. column_pass then stacks the measured heights and
 * solves their positions at the preferred total.
 */
#include "app/ui/settings/page_column.hpp"

#include <algorithm>
#include <vector>

namespace vantrel::ui::settings {

int shown_page(int page) { return page >= 0 && page < about_number ? page : about_number; }

Hints stack_info(std::span<const Cell> cells, const Stack& stack) {
    const double paddings = stack.padding_start + stack.padding_end;
    const auto present = std::ranges::count_if(cells, [](const Cell& c) { return c.visible; });
    // With nothing visible only the paddings remain, and returning here also keeps present - 1
    // below from going negative.
    if (present == 0) return {paddings, paddings, stack.stretches ? paddings : unbounded, 0};
    const double extra = paddings + stack.spacing * static_cast<double>(present - 1);
    Hints h{extra, extra, extra, 0};
    for (const Cell& c : cells) {
        if (!c.visible) continue;
        h.min += c.hints.min;
        // Clamping first matters for needs such as divider_info, whose preferred 0 lies below its
        // minimum 1 and counts as 1.
        h.preferred += widgets::clamped_preferred(c.hints);
        h.max += c.hints.max;
        h.stretch += c.hints.stretch;
    }
    // Maxima that sum to less than the minima are raised to them.
    h.max = stack.stretches ? std::max(h.max, h.min) : unbounded;
    return h;
}

Hints across_info(std::span<const Cell> cells, double padding_start, double padding_end) {
    Hints h = widgets::cross_hints(cells);
    const double paddings = padding_start + padding_end;
    h.min += paddings;
    h.preferred += paddings;
    h.max += paddings;
    return h;
}

Hints wrapped_row(Hints row) {
    row.stretch = std::min(row.stretch, 1.0);
    return row;
}

Hints non_stretching(Hints block) {
    // The clamp needs the old maximum, so it must run before the maximum is dropped.
    block.preferred = widgets::clamped_preferred(block);
    block.max = unbounded;
    return block;
}

Hints fixed_info(double size) { return {size, size, size, 0}; }

Hints column_width_info(const Bodies& horizontal) {
    std::vector<Cell> cells;
    for (const auto& body : horizontal)
        if (body) cells.push_back({*body});
    if (cells.empty()) return {2 * column_side_padding, 2 * column_side_padding, unbounded, 0};
    return across_info(cells, column_side_padding, column_side_padding);
}

// An infinite maximum leaves the whole allotted width, and a negative allotment gives 0.
double column_width(double allotted, const Hints& horizontal) { return std::max(0.0, std::min(allotted, horizontal.max)); }

double body_width(double column_width) { return std::max(0.0, column_width - 2 * column_side_padding); }

ColumnLayout column_pass(const Bodies& vertical) {
    std::vector<Cell> cells;
    std::array<int, page_count> cell_of{};
    for (int k = 0; k < page_count; ++k) {
        // Absent bodies get no cell, so this keeps each page's index among the placed cells, or
        // -1.
        cell_of[k] = vertical[k] ? static_cast<int>(cells.size()) : -1;
        if (vertical[k]) cells.push_back({*vertical[k]});
    }
    const Stack stack{column_spacing, column_top_padding, column_bottom_padding, false};
    ColumnLayout out;
    out.vertical = stack_info(cells, stack);
    out.height = widgets::clamped_preferred(out.vertical);
    const widgets::Box box{column_top_padding, column_bottom_padding, column_spacing, widgets::Alignment::start};
    const auto placed = widgets::solve_box(cells, box, out.height);
    for (int k = 0; k < page_count; ++k)
        if (cell_of[k] >= 0) out.places[k] = placed[static_cast<std::size_t>(cell_of[k])];
    return out;
}

}  // namespace vantrel::ui::settings
