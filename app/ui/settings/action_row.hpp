#pragma once
// The settings pages' action rows: a column of texts on the left that takes every width the
// buttons leave, and a group of 32 px buttons on the right, 16 px from the texts and 6 px apart.
// The row is never lower than its buttons and grows with its wrapped texts; texts and buttons
// are centred vertically against each other. The page measures a row and the row draws itself
// with this one rule, so the measured and drawn heights agree.
#include "app/ui/settings/page_rules.hpp"

#include <span>
#include <vector>

namespace vantrel::ui::settings {

inline constexpr double action_button_height = 32;
inline constexpr double action_text_spacing = 3;
inline constexpr double action_button_spacing = 6;

struct ActionRow {
    double text_width = 0;
    double buttons_x = 0;
    double buttons_width = 0;
    double buttons_y = 0;                // the group's top in the row
    std::vector<Placement> button_xs;    // x and width of each button in the group
    std::vector<Placement> texts;        // y and height of each text in the row
    Hints vertical;                      // the row's height needs at this width
};

// `buttons` are the buttons' own widths, left to right; `height` is the row's height, or below
// zero for its preferred height.
ActionRow action_row(const Measure& measure, std::span<const Text> texts, std::span<const double> buttons,
                     double width, double height = -1);

}  // namespace vantrel::ui::settings
