/*
 * Adds the fixed track and gap to the label's hints for the parent's layout, and solves the same
 * two-cell row to find the label's place.
 */
#include "app/ui/widgets/switch_row.hpp"

#include <algorithm>
#include <array>

namespace vantrel::ui::widgets {

namespace {

// The track counts as a fixed cell; its stretch of 1 is part of what the switch reports.
constexpr Hints track_cell{switch_track_width, 0, switch_track_width, 1};

}  // namespace

SwitchHints switch_hints(const Hints& label_horizontal, const Hints& label_vertical) {
    // 28 + 8 = 36 px, so a label that prefers 100 px makes the switch prefer 136.
    const double extra = switch_track_width + switch_spacing;
    SwitchHints out;
    out.horizontal.min = label_horizontal.min + extra;
    out.horizontal.preferred = label_horizontal.preferred + extra;
    out.horizontal.max = std::max(label_horizontal.max + extra, out.horizontal.min);
    out.horizontal.stretch = label_horizontal.stretch + 1;

    out.vertical.min = std::max(label_vertical.min, switch_track_height);
    // The minimum is at least 16 and the capped label maximum at most 16, so the maximum always
    // comes out equal to the minimum: a label with a minimum of 18 gives 18 for minimum, maximum
    // and preferred height.
    out.vertical.max = std::max(std::min(label_vertical.max, switch_track_height), out.vertical.min);
    out.vertical.preferred = std::clamp(std::max(label_vertical.preferred, 0.0), out.vertical.min,
                                        out.vertical.max);
    out.vertical.stretch = std::min(label_vertical.stretch, 1.0);
    return out;
}

SwitchRow solve_switch_row(const Hints& label_horizontal, double width) {
    const std::array<Cell, 2> cells{Cell{track_cell}, Cell{label_horizontal}};
    // A negative width is solved as 0; the label is the second cell, hence placed[1].
    const auto placed = solve_box(cells, Box{0, 0, switch_spacing}, std::max(width, 0.0));
    return {placed[1].position, std::max(placed[1].size, 0.0)};
}

}  // namespace vantrel::ui::widgets
