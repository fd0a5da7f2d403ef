#pragma once
// The settings window's page column: the size rules its page bodies are built from and the pass
// that places the one present body. Only the selected page's body exists, so a pass measures one
// body; the column reads nothing of the other eight.
#include "app/ui/widgets/box_layout.hpp"

#include <array>
#include <optional>
#include <span>

namespace vantrel::ui::settings {

using widgets::Cell;
using widgets::Hints;
using widgets::Placement;
using widgets::unbounded;

inline constexpr int page_count = 9;
inline constexpr int about_number = 8;

// The body a page number shows: numbers outside 0–7 show About (the title bar opens it as 8).
int shown_page(int page);

// A vertical stack of cells: spacing between present cells, paddings at both ends. A stack that
// stretches its cells offers at most the sum of their maxima; any other offers no maximum.
struct Stack {
    double spacing = 0;
    double padding_start = 0;
    double padding_end = 0;
    bool stretches = true;
};
Hints stack_info(std::span<const Cell> cells, const Stack& stack);

// Across a row (a row's height, the column's width): the largest minimum, the smallest maximum
// (never below that minimum), the largest preferred size clamped between them, the smallest
// stretch; then the paddings.
Hints across_info(std::span<const Cell> cells, double padding_start = 0, double padding_end = 0);

// A row inside an element that only wraps it: its stretch is capped at 1.
Hints wrapped_row(Hints row);
// A block in a one-cell stack that doesn't stretch it: no maximum.
Hints non_stretching(Hints block);

// Blocks that recur on the pages.
inline constexpr Hints divider_info{1, 0, 1, 1};
inline constexpr Hints button_info{32, 32, unbounded, 1};
// A block of exactly `size`.
Hints fixed_info(double size);

// The column: paddings 28 left and right, 8 on top and 48 below, bodies 18 apart, aligned at the
// start, so each body keeps its preferred height and spare height stays below.
inline constexpr double column_side_padding = 28;
inline constexpr double column_top_padding = 8;
inline constexpr double column_bottom_padding = 48;
inline constexpr double column_spacing = 18;

// Per page number: the body's size needs when the body is present.
using Bodies = std::array<std::optional<Hints>, page_count>;

// The column's width needs: the bodies' across the column, plus both side paddings; with no body
// 56 and no maximum.
Hints column_width_info(const Bodies& horizontal);
// The width the column takes of `allotted`: never more than its maximum.
double column_width(double allotted, const Hints& horizontal);
// The body width in a column `column_width` wide.
double body_width(double column_width);

struct ColumnLayout {
    Hints vertical;
    double height = 0;  // the column's preferred height, which it is given
    std::array<std::optional<Placement>, page_count> places;  // y and height of each present body
};
ColumnLayout column_pass(const Bodies& vertical);

}  // namespace vantrel::ui::settings
