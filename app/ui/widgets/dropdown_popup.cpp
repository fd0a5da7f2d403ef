/*
 * Sums the row heights of a dropdown's options and caps the popup that frames them.
 */
#include "app/ui/widgets/dropdown_popup.hpp"

#include <algorithm>

namespace vantrel::ui::widgets {

double dropdown_row_height_of(std::string_view text) {
    return is_dropdown_separator(text) ? dropdown_separator_height : dropdown_row_height;
}

double dropdown_content_height(std::span<const std::string> options) {
    double height = 0;
    for (const auto& option : options) height += dropdown_row_height_of(option);
    return height;
}

double dropdown_popup_height(std::span<const std::string> options) {
    // Ten options give 300 + 8 = 308 px; eleven would need 338 and get 320.
    return std::min(dropdown_content_height(options) + 2 * dropdown_popup_inset, dropdown_popup_max_height);
}

}  // namespace vantrel::ui::widgets
