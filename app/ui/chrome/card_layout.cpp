#include "app/ui/chrome/card_layout.hpp"

#include <algorithm>

namespace vantrel::ui::chrome {

float export_card_bottom_margin(bool use_system_frame, bool show_status_bar) {
    if (use_system_frame) return 24;
    return show_status_bar ? 42 : 16;
}

ExportCardPlace export_card_place(float column_height, float text_column_height, bool use_system_frame,
                                  bool show_status_bar) {
    const float row = std::max(export_button_height, text_column_height);
    const float height = row + export_card_spacing + export_bar_height + 2 * export_card_padding;
    return {column_height - height - export_card_bottom_margin(use_system_frame, show_status_bar), height};
}

float export_card_room(float part_bottom, float card_top) { return std::max(0.0f, part_bottom - card_top); }

NoticeCardPlace notice_card_place(float backdrop_height, float text_height, bool spinner) {
    // The text wraps and never elides, so its least height is its wrapped height: the content's
    // minimum equals its preferred height and wins over the 16 px margins.
    const float content = 2 * notice_inset + (spinner ? notice_spinner_size + notice_spacing : 0) + std::max(0.0f, text_height);
    const float preferred = content, minimum = content;
    const float height = std::max(std::min(preferred, backdrop_height - 2 * notice_inset), minimum);
    return {notice_inset + std::max(backdrop_height - 2 * notice_inset - height, 0.0f) / 2, height};
}

}  // namespace vantrel::ui::chrome
