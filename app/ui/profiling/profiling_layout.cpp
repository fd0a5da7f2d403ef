/*
 * Computes where the profiling overlay's card and notice go, and how the card's bars and rows are
 * sized and tinted. The card's column is built as a list of fixed cells followed by one flexible
 * pass list, solved by the shared box layout, and then read back by remembered indices. The
 * functions hold no state.
 */
#include "app/ui/profiling/profiling_layout.hpp"

#include "app/ui/widgets/box_layout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel::ui::profiling {
namespace {

constexpr double kHeaderHeight = 18;
constexpr double kViolationsHeaderHeight = 16;
constexpr double kSpacer = 6;
constexpr double kSlowestRowHeight = 15;

// Equal minimum, preferred and maximum with zero stretch leave the solver no range to resize the
// cell in.
widgets::Cell fixed(double size) { return {{size, size, size, 0}, true}; }

}  // namespace

double card_height(double area_height) { return std::min(area_height - kCardTop - 14, kCardMaxHeight); }

// The result is an offset from span_start, not an absolute position: a span from 100 to 500 with a
// row of 172 gives (400 - 200) / 2 = 100.
double notice_x(double span_start, double span_end, double preferred_width) {
    return ((span_end - span_start) - (preferred_width + 28)) * 0.5;
}

double banner_length(bool first, bool second) { return (first ? 60 : 18) + (second ? 42 : 0); }

bool bar_shown(double fraction) { return fraction > 0; }

double bar_fill(double width, double fraction) {
    // std::clamp would pass NaN through into the width, so it is handled first.
    if (std::isnan(fraction)) return 0;
    return width * std::clamp(fraction, 0.0, 1.0);
}

BarTint bar_tint(double fraction, bool highlighted) {
    if (highlighted) return BarTint::violet;
    // Exactly 0.75 is still green, and so is NaN, since the comparison is false for it.
    return fraction > 0.75 ? BarTint::cyan : BarTint::green;
}

double timing_row_height(double fraction) { return bar_shown(fraction) ? 18 : 14; }

double pass_row_height(double line_height, bool heading) { return 2 + 1 + line_height + (heading ? 16 + 1 : 0); }

CardColumn card_column(double height, std::span<const double> timing_heights, double label_height, int slowest_rows,
                       double pass_content_height) {
    std::vector<widgets::Cell> cells{fixed(kHeaderHeight)};
    for (double h : timing_heights) cells.push_back(fixed(h));
    // Each section's first index is taken just before its cells are added, because the number of
    // timing and slowest rows varies. The offsets used on `placed` below count from these, so
    // adding or reordering a cell means changing them too.
    const std::size_t violations = cells.size();
    cells.insert(cells.end(), {fixed(kSpacer), fixed(kViolationsHeaderHeight), fixed(kViolationsListHeight),
                               fixed(kSpacer), fixed(label_height)});
    const std::size_t slowest = cells.size();
    for (int i = 0; i < slowest_rows; ++i) cells.push_back(fixed(kSlowestRowHeight));
    cells.push_back(fixed(kSpacer));
    const std::size_t passes = cells.size();
    cells.push_back(fixed(label_height));
    const double content = std::max(pass_content_height, 0.0);
    // The one cell with a range: it can shrink to 0 and grow up to its content, taking up changes
    // in the card's height.
    cells.push_back({{0, content, content, 1}, true});
    const auto placed = widgets::solve_box(cells, {10, 10, 3, widgets::Alignment::stretch}, height);
    CardColumn c;
    // Without timing rows, placed[1] is the spacer, so the start is derived from the header's end
    // plus the 3 px spacing.
    c.timing_y = timing_heights.empty() ? placed[0].position + kHeaderHeight + 3 : placed[1].position;
    c.violations_header_y = placed[violations + 1].position;
    c.violations_list_y = placed[violations + 2].position;
    c.slowest_header_y = placed[violations + 4].position;
    // With no slowest rows this index holds the spacer that follows, so it stays valid.
    c.slowest_y = placed[slowest].position;
    c.pass_header_y = placed[passes].position;
    c.pass_list_y = placed[passes + 1].position;
    c.pass_list_height = std::max(placed[passes + 1].size, 0.0);
    return c;
}

}  // namespace vantrel::ui::profiling
