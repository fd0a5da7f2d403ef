/*
 * Describes the four pieces of the status bar as cells, lets the box solver place them and copies
 * the placements out by index. The cell order is therefore the left-to-right order and must match
 * the indices read below.
 */
#include "app/ui/chrome/status_bar_layout.hpp"

#include <algorithm>
#include <array>

namespace vantrel::ui::chrome {

namespace {

using widgets::Cell;
using widgets::Hints;

constexpr double dot_room = 6 + 6;  // the dot and the gap after it
constexpr double label_min = 52;

// An absent text keeps its cell, so the indices don't shift.
Cell fixed_text(std::optional<double> width) {
    const double w = width.value_or(0);
    return {Hints{w, w, w, 0}, width.has_value()};
}

}  // namespace

StatusBarRow solve_status_bar(const StatusBarTexts& texts, double width) {
    const double label = std::max(texts.activity, label_min);
    const std::array<Cell, 4> cells{{
        {Hints{0, texts.status, widgets::unbounded, 1}, true},
        fixed_text(texts.zoom),
        {Hints{label_min + dot_room, label + dot_room, label + dot_room, 0}, true},
        fixed_text(texts.badge),
    }};
    const widgets::Box box{14, 14, 16};
    const auto placed = widgets::solve_box(cells, box, width);
    StatusBarRow row;
    row.status = placed[0];
    row.zoom = placed[1];
    row.activity = placed[2];
    // Takes the dot's room back out: a cell of 70 leaves 58 for the label, and one under 12 leaves
    // 0.
    row.activity_label_width = std::max(placed[2].size - dot_room, 0.0);
    row.badge = placed[3];
    row.hints = widgets::box_hints(cells, box);
    return row;
}

}  // namespace vantrel::ui::chrome
