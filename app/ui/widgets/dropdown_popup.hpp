#pragma once
// The popup list a dropdown opens under itself: 30 px per option, 9 px per "-" separator, 4 px
// of frame padding above and below, never taller than 320 px (longer lists scroll).
#include <span>
#include <string>
#include <string_view>

namespace vantrel::ui::widgets {

inline constexpr double dropdown_row_height = 30;
inline constexpr double dropdown_separator_height = 9;
inline constexpr double dropdown_popup_inset = 4;
inline constexpr double dropdown_popup_max_height = 320;

inline bool is_dropdown_separator(std::string_view text) { return text == "-"; }

double dropdown_row_height_of(std::string_view text);
// The rows stacked: the list's content height.
double dropdown_content_height(std::span<const std::string> options);
double dropdown_popup_height(std::span<const std::string> options);

}  // namespace vantrel::ui::widgets
