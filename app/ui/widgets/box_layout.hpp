#pragma once
// A one-axis box layout: the size hints a row (or column) of cells reports to its parent and the
// positions it gives its cells within a given size. Qt Quick's own layouts have no stretch
// factors, so every row whose sizes a screen relies on is solved here and bound from QML.
#include <limits>
#include <span>
#include <vector>

namespace vantrel::ui::widgets {

inline constexpr double unbounded = std::numeric_limits<double>::infinity();

// Size hints along one axis.
struct Hints {
    double min = 0;
    double preferred = 0;
    double max = unbounded;
    double stretch = 0;
    bool operator==(const Hints&) const = default;
};

// One cell of a box. A hidden cell (an element that does not exist) takes no space and no
// spacing.
struct Cell {
    Hints hints;
    bool visible = true;
};

enum class Alignment { stretch, start, center, end };

struct Box {
    double padding_start = 0;
    double padding_end = 0;
    double spacing = 0;
    Alignment alignment = Alignment::stretch;
};

struct Placement {
    double position = 0;
    double size = 0;
    bool operator==(const Placement&) const = default;
};

// The preferred size of a cell: its preferred size clamped to its own minimum and maximum.
double clamped_preferred(const Hints& hints);

// Along the box's axis: minimum and preferred are the sums over the visible cells plus the
// spacing between them and both paddings; the maximum likewise (unbounded when any cell is); the
// stretch is the sum of the cells' stretch factors.
Hints box_hints(std::span<const Cell> cells, const Box& box);

// Across the box's axis: the largest minimum, the largest preferred size and the smallest
// maximum of the visible cells (never below that minimum), the smallest stretch.
Hints cross_hints(std::span<const Cell> cells);

// Positions and sizes of every cell (hidden ones get {start, 0}) when the box is `size` long.
// Every cell first gets its preferred size. Below the box's preferred size the cells shrink
// towards their minima in proportion to their room to shrink; they never go below their minima.
// Above it, with stretch alignment, the spare length is shared by stretch factor, each cell up to
// its maximum (all cells alike when no cell stretches); what no cell can take, and with the other
// alignments the whole spare length, places the group at the start, centre or end.
std::vector<Placement> solve_box(std::span<const Cell> cells, const Box& box, double size);

}  // namespace vantrel::ui::widgets
