#pragma once
// Sizes of the push-button family (the ordinary button and the accent button) and the content row
// that places the busy spinner, the icon and the label on the button's face.
#include "app/ui/widgets/box_layout.hpp"

namespace vantrel::ui::widgets {

struct ButtonLook {
    double height = 32;
    double radius = 6;
    double font_size = 12;
    int font_weight = 500;
    double indicator = 14;  // square icon or spinner
    double padding_left = 12;
    double padding_right = 12;
    double spacing = 6;
};

// The ordinary button: 10 px on the left while an icon shows, else 12.
ButtonLook button_look(bool has_icon, double height);
// The accent button: `compact` sets only the height (30 px) and wins over `large` for it.
ButtonLook primary_button_look(bool has_icon, bool large, bool compact);

struct ButtonRow {
    Hints hints;  // horizontal: the row's minimum and preferred width, no maximum
    double spinner_x = 0;
    double icon_x = 0;
    double label_x = 0;
    double label_width = 0;
    double indicator_y = 0;  // (height - indicator) / 2
};

// Lays out [spinner][icon][label] centred between the paddings over `width`. The spinner cell
// exists while busy; the icon cell while there is an icon and no spinner. `label` is the label
// text's natural width.
ButtonRow solve_button_row(const ButtonLook& look, bool spinner, bool icon, double label,
                           double width);

}  // namespace vantrel::ui::widgets
