#include "app/ui/library/location_row.hpp"

#include <algorithm>
#include <array>

namespace vantrel::ui::library {

namespace {

using widgets::Cell;
using widgets::Hints;

Cell fixed(double width, bool present = true) { return {Hints{width, width, width, 0}, present}; }

constexpr double full_step = 14;
constexpr double short_step = 4;
// What a row holds beside its name: the chevron box and the icon with their gaps, a count of up
// to three figures with its gap, and the right padding.
constexpr double row_pieces = 16 + 4 + 15 + 4 + 24 + 8;
// The room a name keeps before the levels shorten: a day folder's "2026-03-14" at 12 px, in bold
// while it is open.
constexpr double readable_name = 80;

}  // namespace

double location_indent(int depth, double width) {
    const int levels = std::clamp(depth, 0, 10);
    const double room = width - 2 - row_pieces - readable_name;
    const int full = room > 0 ? static_cast<int>(std::min<double>(levels, room / full_step)) : 0;
    return 2 + full_step * full + short_step * (levels - full);
}

LocationRowCells solve_location_row(const LocationRowPieces& p, double width) {
    const double detail = p.detail.value_or(0);
    const std::array<Cell, 7> cells{{
        fixed(16),
        fixed(15),
        {Hints{0, p.name, widgets::unbounded, 1}, true},
        fixed(16, p.notice),
        fixed(detail, p.detail.has_value()),
        fixed(20, p.spinner),
        fixed(20, p.eject),
    }};
    const auto placed = widgets::solve_box(cells, widgets::Box{location_indent(p.depth, width), 8, 4}, width);
    return {placed[0].position, placed[1].position, placed[2],          placed[3].position,
            placed[4].position, placed[5].position, placed[6].position};
}

}  // namespace vantrel::ui::library
