#pragma once
// The geometry of the import dialog: its card over the window, the source and destination rows
// with the arrow between them, the two option rows and the options row that shares its width
// between them. Plain C++, bound from QML through ImportRules.
#include "app/ui/dialogs/dialog_rules.hpp"
#include "app/ui/widgets/box_layout.hpp"

#include <vector>

namespace vantrel::ui::importing {

using widgets::Placement;

inline constexpr double card_max_width = 520;
inline constexpr double scope_choice_height = 28;
inline constexpr double row_height = 64;
inline constexpr double arrow_size = 16;
inline constexpr double rows_gap = 6;
// Source row, gap, arrow, gap, destination row.
inline constexpr double rows_block_height = row_height + rows_gap + arrow_size + rows_gap + row_height;
inline constexpr double option_min_height = 36;
inline constexpr double buttons_top_gap = 6;

// The card over a window of `width` x `height`, as tall as its column asks; never clamped, so a
// short window lets it overflow both edges alike.
dialogs::CardPlace place_card(double width, double height, double card_height);
// The card's height from its blocks' heights: the scope choice, when present, adds its 28 px and
// one more 16 px gap.
double card_height(double header, bool scope_choice, double options_row, double buttons_row);

// The rows block in the content width: where the arrow and the destination row stand.
struct RowsBlock {
    double arrow_x = 0;  // centred, never left of the block
    double arrow_y = 0;
    double destination_y = 0;
};
RowsBlock rows_block(double content_width);

// One source or destination row: the 38 px tile, the text column and the optional change piece
// (`change_width` 0: none), left padding 12, right 14, 12 apart.
inline constexpr double tile_size = 38;
struct RowCells {
    Placement tile;
    Placement text;
    Placement change;
};
RowCells row_cells(double row_width, double change_width);
// The change piece: the 13 px icon, 5 px, then its text.
double change_piece_width(double text_width);

// The options row: padding 4 either side, 32 px between the options, equal shares; the videos
// option first when it exists. Returns one placement per present option.
std::vector<Placement> option_cells(double row_width, bool videos, double videos_min, double day_min);
// An option row's least width: icon 16, 10, the title's least width, 10, switch 28.
double option_min_width(double title_min_width);

// Inside one option row of `width` x `height`: icon, text column and switch left to right, the
// icon and the switch centred vertically in max(height, 36).
struct OptionRow {
    double height = 0;
    Placement icon;
    Placement text;
    Placement toggle;
    double icon_y = 0;
    double toggle_y = 0;
};
OptionRow option_row(double width, double height);

}  // namespace vantrel::ui::importing
