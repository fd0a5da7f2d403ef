#pragma once
// The presets picker's arithmetic: the picker row's cells, the pop-up's size and its list's
// scroll bar, the row at the top of the scrolled list and the group heading that stays over it,
// and the footer's buttons. Plain C++; PresetsPickerRules hands it to QML.
#include "app/ui/widgets/box_layout.hpp"
#include "app/ui/widgets/scroll_bar_geometry.hpp"

#include <span>

namespace vantrel::ui::presets {

inline constexpr double row_height = 30;
inline constexpr double footer_height = 38;
// The list part (rows plus the card's 4 px above and below) never grows past this.
inline constexpr double list_part_cap = 360;
inline constexpr double card_inset = 4;

// The chosen index names a row of the model.
bool has_selection(int selected, int rows);

// The picker row: star, name, the badge while there is one, chevron.
struct PickerRow {
    widgets::Placement star, name, badge, chevron;
    int cells = 3;
    widgets::Hints hints;  // what the row asks of its host across
};
// `name_width` is the name's natural width; `badge_width` 0 means no badge.
PickerRow picker_row(double width, double name_width, double badge_width);

struct PopupGeometry {
    int rows = 0;

    double height() const;
    double list_height() const { return height() - 2 * card_inset - footer_height; }
    double content_height() const { return rows * row_height; }
    double content_overflow() const { return content_height() - list_height(); }
    widgets::ScrollBarGeometry scroll_bar() const { return {list_height(), content_height()}; }
    // The row whose band holds the list's top edge at a content offset (negative scrolled down).
    int top_row(double offset) const;
};

// The group heading of the top row: `groups` holds each row's heading row index (negative for a
// row in no group); −1 for an empty list.
int heading_index(std::span<const int> groups, double offset);
// Shown once the list is scrolled by more than half a pixel and the top row has a group.
bool sticky_heading_shown(int heading, double offset);

// A footer button holding a 16 px icon and a label of `label_width` (negative: no label).
widgets::Hints footer_button_hints(double label_width);
struct FooterButton {
    widgets::Placement icon, label;
};
FooterButton footer_button(double width, double label_width);

// The footer row: Save, Import… while it exists, the spacer, the folder button while it exists.
struct Footer {
    widgets::Placement save, import, spacer, folder;
};
Footer footer(double width, double save_label_width, double import_label_width, bool has_import, bool has_folder);

}  // namespace vantrel::ui::presets
