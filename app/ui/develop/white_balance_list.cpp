/*
 * Sizes the list and its popup through the shared dropdown helpers and picks the face's text by
 * index.
 */
#include "app/ui/develop/white_balance_list.hpp"

#include "app/ui/widgets/dropdown_popup.hpp"

namespace vantrel::ui::develop {

double white_balance_list_height(const std::vector<std::string>& entries) {
    return widgets::dropdown_content_height(entries);
}

double white_balance_popup_height(const std::vector<std::string>& entries) {
    return widgets::dropdown_popup_height(entries);
}

std::string white_balance_face_text(const std::vector<std::string>& entries, int index) {
    // With three entries, -1 and 3 both give an empty string.
    if (index < 0 || index >= static_cast<int>(entries.size())) return {};
    return entries[static_cast<std::size_t>(index)];
}

}  // namespace vantrel::ui::develop
