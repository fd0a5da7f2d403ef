#pragma once
// One location entry of the sidebar laid out left to right: the chevron box, the location icon,
// the name (the one piece that shrinks, and is cut), then the optional notice icon, detail text,
// busy spinner and eject button at their fixed or natural widths.
#include "app/ui/widgets/box_layout.hpp"

#include <optional>

namespace vantrel::ui::library {

struct LocationRowPieces {
    int depth = 0;
    double name = 0;              // natural width of the name text
    bool notice = false;
    std::optional<double> detail; // natural width of the detail text, none while it is empty
    bool spinner = false;
    bool eject = false;
};

struct LocationRowCells {
    double chevron_x = 0;
    double icon_x = 0;
    widgets::Placement name;
    double notice_x = 0;
    double detail_x = 0;
    double spinner_x = 0;
    double eject_x = 0;
};

// 2 px, and 14 more per level of nesting while a name beside a count keeps room to be told
// apart in a row `width` wide; the levels past that add 4 px each, so a deep tree still shows
// its levels and the names of its day folders. Ten levels at most.
double location_indent(int depth, double width);

LocationRowCells solve_location_row(const LocationRowPieces& pieces, double width);

}  // namespace vantrel::ui::library
