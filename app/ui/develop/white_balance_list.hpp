#pragma once
// The white-balance list's rows: "-" entries are thin separators, every other entry a 30 px row.
#include <string>
#include <vector>

namespace vantrel::ui::develop {

inline constexpr double white_balance_row_height = 30;
inline constexpr double white_balance_separator_height = 9;
inline constexpr double white_balance_popup_inset = 4;
inline constexpr double white_balance_popup_max_height = 320;

double white_balance_list_height(const std::vector<std::string>& entries);
// The popup: the list plus its 4 px inset above and below, at most 320 px (the list scrolls).
double white_balance_popup_height(const std::vector<std::string>& entries);
// The entry shown in the face, or empty when the index is outside the list.
std::string white_balance_face_text(const std::vector<std::string>& entries, int index);

}  // namespace vantrel::ui::develop
