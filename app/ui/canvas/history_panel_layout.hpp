#pragma once
// Where the history panel sits and how its column shares the height: the header, the clear
// question while it is asked, and the step list, which gives way (down to nothing) and scrolls
// when the canvas is too short for every row.
#include <optional>

namespace vantrel::ui::canvas {

inline constexpr double history_panel_x = 14;
inline constexpr double history_panel_width = 260;
inline constexpr double history_header_height = 30;

struct HistoryPanelInputs {
    bool navigator_shown = false;
    double navigator_height = 0;
    double view_height = 0;
    double bottom_inset = 0;
    std::optional<double> question_height;  // the clear question's height while it is asked
    double list_content_height = 0;
};

struct HistoryPanelLayout {
    double y = 0;
    double height = 0;
    double max_height = 0;
    double header_y = 0;
    double question_y = 0;
    double list_y = 0;
    double list_height = 0;
    bool operator==(const HistoryPanelLayout&) const = default;
};

// Below the navigator (10 px under it) while that shows, else 14 from the top.
double history_panel_top(bool navigator_shown, double navigator_height);

HistoryPanelLayout history_panel_layout(const HistoryPanelInputs& in);

}  // namespace vantrel::ui::canvas
