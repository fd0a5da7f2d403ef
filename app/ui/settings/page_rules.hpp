#pragma once
// How each settings page stacks its blocks, as the page column measures it: one rule per page
// body, each turning the blocks the body holds at a width into the body's vertical size needs.
// Texts are measured here, at the width their cell gets, so narrowing the column re-wraps them.
// Blocks with rules of their own (option lists, panels, rows of other components) come in as
// size needs the body read from them at the same width.
#include "app/ui/settings/page_column.hpp"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel::ui::settings {

struct TextStyle {
    double pixel_size = 14;
    int weight = 400;
    double letter_spacing = 0;
};
inline constexpr TextStyle body_text{14, 400, 0};
inline constexpr TextStyle small_text{12, 400, 0};
inline constexpr TextStyle heading_text{11, 700, 1};  // the shared section title

struct Text {
    QString text;
    TextStyle style = body_text;
};

// The height of `text` wrapped by word at `width`; a negative width sets no limit.
using Measure = std::function<double(const Text& text, double width)>;

// A text's size needs at `width`: exactly its wrapped height.
Hints text_info(const Measure& measure, const Text& text, double width);

// The width of a row's left cell (stretch 1) beside a right cell `right_width` wide, 16 apart.
double row_left_width(double row_width, double right_width);

// Pages 0 to 2: the option rows, no spacing. Also every option list on the other pages.
Hints options_info(std::span<const Hints> rows);

struct CloudPage {
    Text title;
    std::optional<Text> first_line;
    std::vector<Text> lines;
    std::optional<Text> last_line;
    Hints options;
    bool panel_divider = false;
    std::optional<Hints> backup_panel;
    std::optional<Hints> restore_row;
};
Hints cloud_page(const Measure& measure, const CloudPage& page, double width);

struct OptionalDataPage {
    Text title;
    Text status;
    double remove_width = 0;  // the "Remove" button
    Hints options;
};
Hints optional_data_page(const Measure& measure, const OptionalDataPage& page, double width);

inline constexpr double preset_list_limit = 220;
struct PresetsPage {
    Text title;
    std::optional<Text> empty_note;
    std::optional<double> list_height;  // the preset list's own height; absent with no presets
    Text folder_label;
    std::optional<Text> folder_path;
    int buttons = 0;  // "Show" and "Import…" as present
    double buttons_width = 0;
};
// The framed list: never taller than 220 px of rows plus its 1 px frame.
Hints preset_list_info(double list_height);
Hints presets_page(const Measure& measure, const PresetsPage& page, double width);

struct EditsPage {
    Text title;
    Text summary;
    Text last_backup;
    Text back_up_label;
    double back_up_width = 0;  // its button
    Hints options;
    // The divider and the import and restore rows exist only while files can be picked.
    bool can_pick_files = false;
    Hints import_row;
    Hints restore_row;
};
Hints edits_page(const Measure& measure, const EditsPage& page, double width);

inline constexpr double mouse_row_height = 30;
struct KeyboardPage {
    Text lead;
    std::vector<Hints> entries;  // one per shortcut entry
    Text mouse_title;
    int gestures = 0;
};
Hints keyboard_page(const Measure& measure, const KeyboardPage& page, double width);

struct AboutPage {
    // The header row: the 64 px logo, the text column, a spacer, the links column.
    double logo_width = 64;   // natural size of the logo image
    double logo_height = 64;
    Hints text_column_width;  // horizontal needs of the wordmark/version/copyright column
    double wordmark_height = 0;
    double text_column_spacing = 0;
    Text version;
    Text copyright;
    Hints links_width;        // horizontal needs of the links column
    std::vector<Hints> links; // the links column's rows at the width it gets
    // Below the header.
    std::optional<Hints> updates_panel;
    std::optional<Hints> options;
    // A divider closes the updates section and the options when either is present.
    Hints gpu_row;
    Text built_with_title;
    Hints badge_holder;
    double badge_min_height = 0;
};
Hints about_page(const Measure& measure, const AboutPage& page, double width);

}  // namespace vantrel::ui::settings
