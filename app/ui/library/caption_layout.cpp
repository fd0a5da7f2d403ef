#include "app/ui/library/caption_layout.hpp"

#include <algorithm>

namespace vantrel::ui::library {

CaptionNameBox caption_name_box(double line_width, double group_width, double name_width) {
    if (!(group_width > 0)) return {0, line_width};
    const double centred = line_width - 2 * (group_width + caption_gap);
    if (name_width <= centred) return {group_width + caption_gap, centred};
    const double room = std::max(0.0, line_width - group_width - caption_gap);
    if (!(name_width < room)) return {0, room};
    // Up against the marks: as near the centre as the name can stand without reaching them.
    return {room - name_width, name_width};
}

}  // namespace vantrel::ui::library
