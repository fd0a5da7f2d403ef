#include "app/ui/library/location_row.hpp"

#include <algorithm>
#include <array>

namespace vantrel::ui::library {

namespace {

using widgets::Cell;
using widgets::Hints;

Cell fixed(double width, bool present = true) { return {Hints{width, width, width, 0}, present}; }

}  // namespace

double location_indent(int depth) { return 2 + 14 * std::clamp(depth, 0, 10); }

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
    const auto placed = widgets::solve_box(cells, widgets::Box{location_indent(p.depth), 8, 4}, width);
    return {placed[0].position, placed[1].position, placed[2],          placed[3].position,
            placed[4].position, placed[5].position, placed[6].position};
}

}  // namespace vantrel::ui::library
