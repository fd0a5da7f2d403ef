#pragma once
// The white-balance list's rows: the shared dropdown popup list's, "-" entries thin separators
// and every other entry a 30 px row.
#include <string>
#include <vector>

namespace vantrel::ui::develop {

double white_balance_list_height(const std::vector<std::string>& entries);
// The popup: the list plus its 4 px inset above and below, at most 320 px (the list scrolls).
double white_balance_popup_height(const std::vector<std::string>& entries);
// The entry shown in the face, or empty when the index is outside the list.
std::string white_balance_face_text(const std::vector<std::string>& entries, int index);

}  // namespace vantrel::ui::develop
