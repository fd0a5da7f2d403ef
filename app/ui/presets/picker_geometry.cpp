/*
 * Lays out the picker row and the footer through widgets::solve_box, and maps a scroll offset to
 * the top row and its group heading. footer_button_hints and footer_button build their cells with
 * the same helper, so the width a button asks for fits what is later placed in it. heading_index
 * relies on PopupGeometry::top_row for an index within the list.
 */
#include "app/ui/presets/picker_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel::ui::presets {

using widgets::Alignment;
using widgets::Box;
using widgets::Cell;
using widgets::Hints;
using widgets::unbounded;

namespace {

constexpr double icon_size = 16;

Hints fixed(double size) { return {size, size, size, 0}; }

}  // namespace

// Also rejects an index left over from a longer list, as when row 5 is chosen and 5 rows remain.
bool has_selection(int selected, int rows) { return selected >= 0 && selected < rows; }

PickerRow picker_row(double width, double name_width, double badge_width) {
    // A hidden badge keeps its slot in the array, so the chevron is always placed[3]; only the
    // count in out.cells drops to 3.
    const bool badge = badge_width > 0;
    // The name gives way first: it shrinks to nothing (and elides) before the fixed cells do.
    const std::array cells{Cell{fixed(15)}, Cell{{0, std::max(name_width, 0.0), unbounded, 1}},
                           Cell{fixed(badge_width), badge}, Cell{fixed(14)}};
    const Box box{8, 8, 6, Alignment::stretch};
    const auto placed = widgets::solve_box(cells, box, std::max(width, 0.0));
    PickerRow out;
    out.star = placed[0];
    out.name = placed[1];
    out.badge = placed[2];
    out.chevron = placed[3];
    out.cells = badge ? 4 : 3;
    // Taken from the same cells and box as the placement, so the row asks for the name's natural
    // width even when squeezed now.
    out.hints = widgets::box_hints(cells, box);
    return out;
}

double PopupGeometry::height() const {
    // Five rows give 150 + 8 + 38 = 196. Twelve would need 368 for the list part, so it stops at
    // 360 and the total is 398. A negative row count is treated as empty.
    return std::min(std::max(rows, 0) * row_height + 2 * card_inset, list_part_cap) + footer_height;
}

int PopupGeometry::top_row(double offset) const {
    // Offset -75 is 2.5 rows down, so row 2 holds the top edge.
    const double at = std::floor(-offset / row_height);
    // NaN passes through std::clamp unchanged, and converting it to int is undefined.
    if (std::isnan(at)) return 0;
    // Pulling the list past its start gives row 0 and past its end the last row.
    return static_cast<int>(std::clamp(at, 0.0, std::max(rows - 1.0, 0.0)));
}

int heading_index(std::span<const int> groups, double offset) {
    if (groups.empty()) return -1;
    const PopupGeometry popup{static_cast<int>(groups.size())};
    // The popup has as many rows as groups has entries, so top_row stays within the span once the
    // empty case is gone.
    return groups[static_cast<std::size_t>(popup.top_row(offset))];
}

bool sticky_heading_shown(int heading, double offset) { return heading >= 0 && offset < -0.5; }

namespace {

// Icon and label side by side: 10 px before, 12 px after, 7 px between.
constexpr Box button_box{10, 12, 7, Alignment::center};

std::array<Cell, 2> button_cells(double label_width) {
    // A negative width hides the label cell, while 0 keeps an empty label in the row.
    return {Cell{fixed(icon_size)}, Cell{fixed(std::max(label_width, 0.0)), label_width >= 0}};
}

}  // namespace

Hints footer_button_hints(double label_width) {
    const auto cells = button_cells(label_width);
    Hints h = widgets::box_hints(cells, button_box);
    // Lifting the maximum lets the host make the button wider than its content. A 40 px label
    // needs 10 + 16 + 7 + 40 + 12 = 85.
    h.max = unbounded;
    return h;
}

FooterButton footer_button(double width, double label_width) {
    const auto cells = button_cells(label_width);
    const auto placed = widgets::solve_box(cells, button_box, std::max(width, 0.0));
    return {placed[0], placed[1]};
}

Footer footer(double width, double save_label_width, double import_label_width, bool has_import, bool has_folder) {
    // The folder button: the icon alone, 7 px on each side.
    const Hints folder{icon_size + 14, icon_size + 14, unbounded, 0};
    // Absent buttons are hidden, not left out, so the indices below hold for every combination.
    // The stretching spacer pushes the folder button to the right end.
    const std::array cells{Cell{footer_button_hints(save_label_width)},
                           Cell{footer_button_hints(import_label_width), has_import},
                           Cell{{0, 0, unbounded, 1}}, Cell{folder, has_folder}};
    const auto placed = widgets::solve_box(cells, Box{4, 4, 2, Alignment::stretch}, std::max(width, 0.0));
    return {placed[0], placed[1], placed[2], placed[3]};
}

}  // namespace vantrel::ui::presets
