/*
 * Derives every size and position from its arguments alone and keeps no state between calls. The
 * card's placement, the title row and the tick-list heights are plain arithmetic, while stacked or
 * side-by-side items are described as cells and handed to the box solver. Callers stack the rows
 * with `content_column`, and `message_height` runs that same stacking to learn what the other rows
 * need.
 */
#include "app/ui/dialogs/dialog_rules.hpp"

#include <algorithm>
#include <array>

namespace vantrel::ui::dialogs {

using widgets::Alignment;
using widgets::Box;

// A window of 500 with a maximum of 600 gives 500 - 48 = 452; below 48 the difference is negative
// and the outer max turns it into 0.
double card_width(double window_width, double max_width) {
    return std::max(0.0, std::min(window_width - 2 * card_margin, max_width));
}

CardPlace place_card(double window_width, double window_height, double max_width, double card_height) {
    CardPlace place;
    place.width = card_width(window_width, max_width);
    // The margin is taken off a second time here as the card's inner padding: a card of 452 leaves
    // 404 for its rows.
    place.content_width = std::max(0.0, place.width - 2 * card_margin);
    place.height = card_height;
    place.x = (window_width - place.width) / 2;
    // Not clamped: a card of 500 in a window of 400 stands at -50.
    place.y = (window_height - card_height) / 2;
    return place;
}

Column content_column(std::span<const Cell> rows) {
    const Box box{.padding_start = card_margin, .padding_end = card_margin, .spacing = column_spacing};
    Column column;
    column.hints = widgets::box_hints(rows, box);
    // Solving needs a height, so the rows are measured first and then laid out at the height that
    // measurement prefers.
    column.rows = widgets::solve_box(rows, box, widgets::clamped_preferred(column.hints));
    return column;
}

double message_height(double window_height, std::span<const Cell> rows, std::size_t message) {
    if (message >= rows.size()) return 0;
    const double text = widgets::clamped_preferred(rows[message].hints);
    std::vector<Cell> others(rows.begin(), rows.end());
    // Only the hints are zeroed, so a visible message still counts for its spacing and `around` is
    // everything but its text. With a window of 400 and 200 around, 152 is left: a text of 300
    // gets 152, one of 40 keeps 40.
    others[message].hints = {0, 0, 0, 0};
    const double around = widgets::clamped_preferred(content_column(others).hints);
    const double room = window_height - 2 * card_margin - around;
    return std::min(text, std::max(room, min_message_height));
}

TitleRow title_row(bool badge, double width, double title_height) {
    TitleRow row;
    row.title_x = badge ? badge_size + title_gap : 0;
    row.title_width = std::max(0.0, width - row.title_x);
    row.height = badge ? std::max(badge_size, title_height) : title_height;
    // Computed without a badge too, where a title of 24 gives -8; it has meaning only when the
    // badge is shown.
    row.badge_y = (row.height - badge_size) / 2;
    return row;
}

const char* tone_colour(int tone, bool display_p3) {
    switch (static_cast<Tone>(tone)) {
        case Tone::danger: return display_p3 ? "#ec6770" : "#ff5c6c";
        case Tone::warning: return display_p3 ? "#ecb75c" : "#ffb84d";
        // Accent shares the final return with any number outside the enum, so an unknown tone
        // still gets a colour.
        case Tone::accent: break;
    }
    return display_p3 ? "#e5b360" : "#eeb04f";
}

int rows_per_column(int count) {
    return count <= 0 ? 0 : (count + 1) / 2;
}

bool in_column(int column, int index, int count) {
    const int k = rows_per_column(count);
    // Five entries give k = 3: column 0 holds 0 to 2 and column 1 holds 3 and 4. The test against
    // `count` keeps index 5 out of the second column's unfilled place.
    return index >= 0 && index < count && column * k <= index && index < (column + 1) * k;
}

double rows_box_height(int count) {
    return rows_per_column(count) * check_row_height + 8;
}

double check_list_height(double header_height, int count) {
    return header_height + 6 + rows_box_height(count);
}

std::vector<Placement> check_columns(double box_width) {
    const std::array<Cell, 2> columns{Cell{{0, 0, widgets::unbounded, 1}}, Cell{{0, 0, widgets::unbounded, 1}}};
    return widgets::solve_box(columns, Box{.padding_start = 4, .padding_end = 4, .spacing = 4}, box_width);
}

std::vector<Placement> check_row(double width, double label_width, double note_width) {
    const std::array<Cell, 3> cells{Cell{{16, 16, 16, 0}}, Cell{{label_width, label_width, label_width, 0}},
                                    Cell{{0, note_width, widgets::unbounded, 1}}};
    return widgets::solve_box(cells, Box{.padding_start = 6, .padding_end = 6, .spacing = 8}, width);
}

double check_row_min_width(double label_width, double note_width) {
    // 44 is what `check_row` spends besides the two texts: 6 + 16 + 8 + 8 + 6. Change both
    // together.
    return label_width + note_width + 44;
}

std::vector<Placement> button_row(std::span<const double> widths, double row_width) {
    std::vector<Cell> cells;
    for (double w : widths) cells.push_back(Cell{{w, w, widgets::unbounded, 1}});
    return widgets::solve_box(cells, Box{.spacing = 8, .alignment = Alignment::end}, row_width);
}

double button_row_height(std::span<const double> heights, double top_gap) {
    // Starting at 32 also covers an empty list, which gives the gap plus 32.
    double tallest = 32;
    for (double h : heights) tallest = std::max(tallest, h);
    return top_gap + tallest;
}

}  // namespace vantrel::ui::dialogs
