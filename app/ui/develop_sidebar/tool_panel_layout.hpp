#pragma once
// The crop and spot removal panels' rows: what each row and button needs, where each cell sits
// for a panel of a given size, and the size each panel reports to the develop column. The texts
// and sub-components are measured in QML; everything else is solved here.
#include "app/ui/widgets/box_layout.hpp"

#include <array>
#include <string>
#include <vector>

namespace vantrel::ui::develop_sidebar {

inline constexpr double tool_button_height = 30;
// No tool button is narrower than this while its row has room for the minimums.
inline constexpr double tool_button_min_width = 30;
inline constexpr double panel_padding = 4;
inline constexpr double spot_list_max_height = 204;

// A text's own needs along a row: exactly its width.
widgets::Hints fixed(double size);

// What the crop panel's texts and sub-components ask for, as QML measures them.
struct CropPanelMeasures {
    double title_width = 0;
    double size_label_width = 0;
    double header_text_height = 0;  // the taller of the title and the size label
    double aspect_label_width = 0;
    double aspect_label_height = 0;
    double aspect_text_width = 0;   // the chosen aspect's label
    widgets::Hints slider_width;    // the straighten slider's own needs
    double slider_height = 0;
    double reset_label_width = 0;
    widgets::Hints cancel_width, done_width;
    double cancel_height = 32;
    double done_height = 32;
    // The lock and orientation buttons' icons exist (their images are wider than 0 px).
    bool lock_icon = true;
    bool orientation_icon = true;
};

struct CropPanelLayout {
    double content_width = 0;  // C: the panel's width less 4 px on each side
    // The main column (panel coordinates): header, aspect row, straighten slider, rotation row,
    // finish row. Every row sits at x 4, C wide; the cells below are within their row.
    std::array<widgets::Placement, 5> rows{};
    // Across the header row: icon, title, spacer, size label.
    std::array<widgets::Placement, 4> header{};
    // Down the aspect row: the label, the button group.
    std::array<widgets::Placement, 2> aspect{};
    // Across the button group: lock button, aspect box, orientation button.
    std::array<widgets::Placement, 3> group{};
    // Across the aspect box: its text, its chevron.
    std::array<widgets::Placement, 2> box{};
    // Across the rotation row: rotate left, rotate right, spacer, Reset.
    std::array<widgets::Placement, 4> rotation{};
    // Each tool button's icon cell within it (lock, orientation, rotate left, rotate right) and
    // the Reset button's label cell.
    std::array<widgets::Placement, 4> icons{};
    widgets::Placement reset_label{};
    // Across the finish row: Cancel, Done.
    std::array<widgets::Placement, 2> finish{};
    widgets::Hints reported_width, reported_height;
};

// `width` and `height` are the panel's own (the develop column gives it W − 24 across).
CropPanelLayout crop_panel(const CropPanelMeasures& m, double width, double height);

struct SpotPanelMeasures {
    double title_width = 0;
    double header_text_height = 0;
    int spot_count = 0;  // the spot count, the list and the hint follow it
    double count_width = 0;
    double hint_height = 0;  // wrapped at the content width
    widgets::Hints choice_width;
    double choice_height = 28;
    widgets::Hints slider_width;
    double slider_height = 0;
    double list_height = 0;  // the spot list's own
    widgets::Hints remove_width, done_width;
    double remove_height = 32;
    double done_height = 32;
};

struct SpotPanelLayout {
    double content_width = 0;
    // The main column: header, hint, Heal/Clone, Size, Feather, Opacity, spot list, button row;
    // an absent child gets {y, 0}.
    std::array<widgets::Placement, 8> rows{};
    std::array<bool, 8> present{};
    // Across the header row: icon, title, spacer, count.
    std::array<widgets::Placement, 4> header{};
    // Across the button row: Remove all, Done.
    std::array<widgets::Placement, 2> buttons{};
    widgets::Hints reported_width, reported_height;
};

SpotPanelLayout spot_panel(const SpotPanelMeasures& m, double width, double height);

// The aspect box's text: row `choice` of the labels, empty outside them.
std::string aspect_text(const std::vector<std::string>& labels, int choice);

}  // namespace vantrel::ui::develop_sidebar
