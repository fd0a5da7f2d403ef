/*
 * Chooses a button's metrics and lays out its face from them. Both look functions start from
 * ButtonLook's defaults and override what differs; solve_button_row then takes paddings, gap and
 * indicator size from that look.
 */
#include "app/ui/widgets/push_button.hpp"

#include <array>

namespace vantrel::ui::widgets {

ButtonLook button_look(bool has_icon, double height) {
    ButtonLook look;
    look.height = height;
    look.padding_left = has_icon ? 10 : 12;
    return look;
}

ButtonLook primary_button_look(bool has_icon, bool large, bool compact) {
    ButtonLook look;
    look.height = compact ? 30 : large ? 36 : 32;
    look.radius = large ? 8 : 6;
    look.font_size = large ? 14 : 12;
    look.font_weight = 600;
    look.indicator = large ? 16 : 14;
    // `large` is tested first, so a large button keeps 16 px on the left even with an icon.
    look.padding_left = large ? 16 : has_icon ? 10 : 12;
    look.padding_right = large ? 18 : 12;
    look.spacing = large ? 8 : 6;
    return look;
}

ButtonRow solve_button_row(const ButtonLook& look, bool spinner, bool icon, double label,
                           double width) {
    const Hints indicator{look.indicator, look.indicator, look.indicator, 0};
    // An absent cell keeps its slot with its flag off, so the spinner, icon and label stay at
    // indices 0, 1 and 2 below.
    const std::array cells{
        Cell{indicator, spinner},
        Cell{indicator, icon && !spinner},
        Cell{Hints{label, label, unbounded, 0}},
    };
    const Box row{look.padding_left, look.padding_right, look.spacing, Alignment::center};
    const auto placed = solve_box(cells, row, width);
    const Hints h = box_hints(cells, row);
    ButtonRow out;
    // An ordinary button with an icon and a 40 px label prefers 10 + 14 + 6 + 40 + 12 = 82 px.
    out.hints = {h.min, h.preferred, unbounded, 0};
    out.spinner_x = placed[0].position;
    out.icon_x = placed[1].position;
    out.label_x = placed[2].position;
    out.label_width = placed[2].size;
    out.indicator_y = (look.height - look.indicator) / 2;
    return out;
}

}  // namespace vantrel::ui::widgets
