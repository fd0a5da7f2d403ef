/*
 * Computes the import dialog's sizes and positions from its arguments and the header's constants,
 * without any state. Rows are described as cells and handed to widgets::solve_box: a cell with
 * three equal hints keeps a fixed size, an unbounded one with stretch 1 takes what is left. The
 * results are in the coordinates of the row or block concerned.
 */
#include "app/ui/import/import_rules.hpp"

#include <algorithm>
#include <array>

namespace vantrel::ui::importing {

using widgets::Box;
using widgets::Cell;
using widgets::unbounded;

dialogs::CardPlace place_card(double width, double height, double card_height) {
    return dialogs::place_card(width, height, card_max_width, card_height);
}

double card_height(double header, bool scope_choice, double options_row, double buttons_row) {
    // The blocks stand in the card's order from top to bottom. The rows block is always 64 + 6 +
    // 16 + 6 + 64 = 156 px high.
    const std::array<Cell, 5> blocks{Cell{{header, header, header}},
                                     Cell{{scope_choice_height, scope_choice_height, scope_choice_height}, scope_choice},
                                     Cell{{rows_block_height, rows_block_height, rows_block_height}},
                                     Cell{{options_row, options_row, options_row}},
                                     Cell{{buttons_row, buttons_row, buttons_row}}};
    return widgets::clamped_preferred(dialogs::content_column(blocks).hints);
}

RowsBlock rows_block(double content_width) {
    // In a content width of 416 the arrow stands at x = 200 and y = 70, and the destination row at
    // y = 92. A width below 16 puts the arrow at 0.
    return {std::max(0.0, content_width - arrow_size) * 0.5, row_height + rows_gap,
            row_height + rows_gap + arrow_size + rows_gap};
}

RowCells row_cells(double row_width, double change_width) {
    const bool change = change_width > 0;
    const std::array<Cell, 3> cells{Cell{{tile_size, tile_size, tile_size, 0}},
                                    Cell{{0, 0, unbounded, 1}},
                                    Cell{{change_width, change_width, change_width, 0}, change}};
    // With a row of 400 and a change piece of 60 the text gets 400 - 26 - 24 - 38 - 60 = 252.
    // Without the piece one gap goes too, and the text gets 324.
    const auto placed = widgets::solve_box(cells, Box{.padding_start = 12, .padding_end = 14, .spacing = 12}, row_width);
    return {placed[0], placed[1], change ? placed[2] : Placement{}};
}

double change_piece_width(double text_width) { return 13 + 5 + text_width; }

std::vector<Placement> option_cells(double row_width, bool videos, double videos_min, double day_min) {
    const std::array<Cell, 2> cells{Cell{{videos_min, videos_min, unbounded, 1}, videos},
                                    Cell{{day_min, day_min, unbounded, 1}}};
    // Equal shares: every option asks for the same preferred width, so none starts ahead.
    auto even = cells;
    // A hidden videos option must not raise the share. With minimums 150 and 180 both ask for 180,
    // and a row of 500 gives each (500 - 8 - 32) / 2 = 230.
    const double share = std::max(videos ? videos_min : 0.0, day_min);
    for (auto& cell : even) cell.hints.preferred = share;
    auto placed = widgets::solve_box(even, Box{.padding_start = 4, .padding_end = 4, .spacing = 32}, row_width);
    // The solver's result keeps an entry for the hidden cell, so the day option is at index 1 in
    // both cases.
    if (!videos) return {placed[1]};
    return {placed[0], placed[1]};
}

// These numbers are the icon, gaps and switch of option_row() and have to change together with
// them: 64 px plus the title.
double option_min_width(double title_min_width) { return 16 + 10 + title_min_width + 10 + 28; }

OptionRow option_row(double width, double height) {
    OptionRow row;
    row.height = std::max(height, option_min_height);
    const std::array<Cell, 3> cells{Cell{{16, 16, 16, 0}}, Cell{{0, 0, unbounded, 1}}, Cell{{28, 28, 28, 0}}};
    const auto placed = widgets::solve_box(cells, Box{.spacing = 10}, width);
    row.icon = placed[0];
    row.text = placed[1];
    row.toggle = placed[2];
    // For a given height of 20 the row becomes 36 high, with the icon at 10 and the switch at 4.
    row.icon_y = (row.height - 16) / 2;
    row.toggle_y = (row.height - 28) / 2;
    return row;
}

}  // namespace vantrel::ui::importing
