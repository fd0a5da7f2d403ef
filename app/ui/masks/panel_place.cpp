/*
 * Places the masks panel from the view's right edge and stacks header, tiles and optional list
 * downwards, the list taking what the height cap leaves.
 */
#include "app/ui/masks/panel_place.hpp"

#include <algorithm>

namespace vantrel::ui::masks {

PanelPlace panel_place(const PanelInputs& in) {
    PanelPlace p;
    p.x = in.view_width - in.right_inset - panel_width;
    p.max_height = in.view_height - panel_top - in.bottom_inset - 140;
    p.tiles_y = column_padding + header_height + column_spacing;
    const bool has_list = in.list_content_height > 0;
    // Everything but the list: tiles 200 high with a list give 42 + 200 + 6 + 6 = 254.
    const double fixed = p.tiles_y + in.tiles_height + column_padding + (has_list ? column_spacing : 0);
    p.height = std::min(fixed + (has_list ? in.list_content_height : 0), p.max_height);
    if (has_list) {
        p.list_y = p.tiles_y + in.tiles_height + column_spacing;
        // The list gives way down to its minimum and then overflows the capped frame.
        const double minimum = std::min(in.list_content_height, list_min_height);
        // A list of 80 has a minimum of 80, not 120, which also keeps the lower bound from passing
        // the upper one, as std::clamp requires.
        p.list_height = std::clamp(p.height - fixed, minimum, in.list_content_height);
    }
    return p;
}

}  // namespace vantrel::ui::masks
