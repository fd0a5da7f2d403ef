#pragma once
// Where the floating MASKS panel sits in the editor view and how its column shares the height.
namespace vantrel::ui::masks {

inline constexpr double panel_width = 296;
inline constexpr double panel_top = 12;
inline constexpr double header_height = 30;
inline constexpr double column_padding = 6;
inline constexpr double column_spacing = 6;
inline constexpr double list_min_height = 120;

struct PanelInputs {
    double view_width = 0;
    double view_height = 0;
    double right_inset = 0;
    double bottom_inset = 0;
    double tiles_height = 0;
    double list_content_height = 0;  // 0 or less: no list
};

struct PanelPlace {
    double x = 0;           // right edge on the docked panel's left edge; may be negative
    double height = 0;      // the column's preferred height, capped by max_height
    double max_height = 0;  // may be below what the header and tiles need
    double tiles_y = 0;
    double list_y = 0;
    double list_height = 0;
    bool operator==(const PanelPlace&) const = default;
};

PanelPlace panel_place(const PanelInputs& in);

}  // namespace vantrel::ui::masks
