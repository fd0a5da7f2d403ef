#pragma once
// The on/off switch's row: a fixed 28 px track, 8 px, then the label taking the rest. What the
// switch reports to its parent's layout follows from the label text's own hints.
#include "app/ui/widgets/box_layout.hpp"

namespace vantrel::ui::widgets {

inline constexpr double switch_track_width = 28;
inline constexpr double switch_track_height = 16;
inline constexpr double switch_spacing = 8;
inline constexpr double switch_height = 28;

struct SwitchHints {
    Hints horizontal;
    Hints vertical;
};
SwitchHints switch_hints(const Hints& label_horizontal, const Hints& label_vertical);

struct SwitchRow {
    double label_x = 0;
    double label_width = 0;
    bool operator==(const SwitchRow&) const = default;
};
// Where the label goes in a switch `width` wide (never a negative width).
SwitchRow solve_switch_row(const Hints& label_horizontal, double width);

// The knob's x inside the track.
inline constexpr double switch_knob_x(bool checked) { return checked ? 14 : 2; }

}  // namespace vantrel::ui::widgets
