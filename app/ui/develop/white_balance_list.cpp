#include "app/ui/develop/white_balance_list.hpp"

#include <algorithm>

namespace vantrel::ui::develop {

double white_balance_list_height(const std::vector<std::string>& entries) {
    double height = 0;
    for (const auto& entry : entries)
        height += entry == "-" ? white_balance_separator_height : white_balance_row_height;
    return height;
}

double white_balance_popup_height(const std::vector<std::string>& entries) {
    return std::min(white_balance_list_height(entries) + 2 * white_balance_popup_inset,
                    white_balance_popup_max_height);
}

std::string white_balance_face_text(const std::vector<std::string>& entries, int index) {
    if (index < 0 || index >= static_cast<int>(entries.size())) return {};
    return entries[static_cast<std::size_t>(index)];
}

}  // namespace vantrel::ui::develop
