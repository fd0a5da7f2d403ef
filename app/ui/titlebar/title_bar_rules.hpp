#pragma once
// The title bar's rules: its row of cells, the rating strip's preview and clicks, the history
// buttons' enabled states and the texts of the Export and update buttons. The QML only binds them.
#include "app/ui/widgets/box_layout.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::ui::titlebar {

using widgets::Hints;

// The bar's cells, left to right.
enum class BarCell {
    traffic_lights,
    logo,
    separator,
    view_switch,
    photo_bar,
    gap,
    history,
    update,
    export_button,
    settings,
    caption_buttons,
};
inline constexpr std::size_t bar_cell_count = 11;
inline constexpr double bar_height = 48;

struct BarRowInputs {
    bool traffic_lights = false;
    bool hide_window_buttons = false;
    bool compact = false;
    bool photo_bar = false;  // a photo title shows and the develop view is on
    bool history = false;    // the develop view is on
    bool update = false;     // an update is ready to install
    Hints photo_bar_hints;
    Hints update_hints;
    Hints export_hints;
    double settings_icon_width = 16;
};

struct BarRow {
    std::array<widgets::Cell, bar_cell_count> cells;
    widgets::Box box;
};

BarRow bar_row(const BarRowInputs& in);

// What the bar reports to the main window: across, the row's sums over its present cells with
// spacing and padding; down, the bar's own fixed 48 px row.
struct BarLimits {
    Hints width;
    Hints height;
};
BarLimits bar_limits(const BarRow& row);

// The photo description's row: title column, file-info button, rating strip; spacing 8, packed
// from the left. Absent parts (width < 0) take no cell.
Hints photo_bar_hints(double title_column_width, bool photo_controls);

inline constexpr int star_count = 5;
inline constexpr double rating_strip_width = 132;

// The first hovered star (1..5), 0 when none is.
int hovered_star(std::span<const bool> star_hover);
// Stars drawn filled: the hover preview while the strip is enabled, else the stored rating.
int shown_rating(int hovered, bool enabled, int rating);
// What a click on star k sends: 0 when it is the stored rating, else k.
int star_click(int rating, int star);
std::string star_tooltip(int rating, int star);
// What a click on flag f (1 pick, 2 reject) sends: 0 when it is the stored flag, else f.
int flag_click(int flag, int f);
// Tint of flag f: its own colour while set, hover grey while hovered and enabled, else rest grey.
std::string_view flag_colour(int flag, int f, bool hovered, bool enabled);
std::string flag_tooltip(int flag, int f, std::string_view label);
std::string flag_shortcut(int flag, int f, std::string_view keys);

struct HistoryEnabled {
    bool undo = false;
    bool redo = false;
    bool history = false;
};
HistoryEnabled history_enabled(bool actions_enabled, bool can_undo, bool can_redo, bool ready);
inline constexpr double history_min_width = 94;

// The history toggle: the panel flag after the click and whether the editor is asked to refresh.
struct HistoryToggle {
    bool panel_open = false;
    bool refresh = false;
};
HistoryToggle toggle_history(bool panel_open);

std::string update_message(std::string_view version);
// {padding_start, padding_end} and the width the button asks for around its arrow and caption.
struct UpdateLayout {
    double padding_start = 0;
    double padding_end = 0;
    Hints hints;
};
UpdateLayout update_layout(bool compact, double caption_width);

struct ExportLook {
    bool busy = false;
    std::string text;
    std::string tooltip;
    std::string shortcut;
    bool enabled = false;
};
ExportLook export_look(std::string_view exporting_file, std::string_view label, std::string_view keys,
                       bool library_mode, int current_index, bool actions_enabled);

}  // namespace vantrel::ui::titlebar
