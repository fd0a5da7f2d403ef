#pragma once
// The geometry of the dialog card and of the rows every dialog is made of: where the card stands
// in the window, how its content column stacks the rows, the title row with its tone badge, the
// tick-list rows and their two-column split, and the right-aligned button row.
#include "app/ui/widgets/box_layout.hpp"

#include <span>
#include <vector>

namespace vantrel::ui::dialogs {

using widgets::Cell;
using widgets::Hints;
using widgets::Placement;

inline constexpr double card_margin = 24;   // card to window edge, content to card edge
inline constexpr double column_spacing = 16;

// The card over a window of `width` x `height`. The card has no minimum width: a window narrower
// than `max_width` + 48 gives a card 24 px from either side.
struct CardPlace {
    double width = 0;
    double content_width = 0;
    double x = 0;
    double y = 0;
    double height = 0;
};
double card_width(double window_width, double max_width);
// `card_height` as the card's content asks for it; a card taller than the window overflows both
// edges equally.
CardPlace place_card(double window_width, double window_height, double max_width, double card_height);

// The content column: padding 24 at top and bottom, spacing 16, solved at its own preferred
// height. Hidden rows take neither room nor spacing.
struct Column {
    Hints hints;                  // vertical
    std::vector<Placement> rows;  // y and height per row, in the card
};
Column content_column(std::span<const Cell> rows);

// The message row of a card whose rows are `rows` (the message's own preferred height its text's)
// over a window `window_height` high: the text's height while the card fits inside the window's
// top and bottom card margins, else the room left there, in which the text scrolls; never less
// than `min_message_height` (nor than the text), so that a very low window still shows some.
inline constexpr double min_message_height = 60;
double message_height(double window_height, std::span<const Cell> rows, std::size_t message);

// The title row: an optional 40 x 40 badge, 14 px, then the title, which takes the rest of the
// row and is as tall as its text wraps at that width.
inline constexpr double badge_size = 40;
inline constexpr double title_gap = 14;
struct TitleRow {
    double title_x = 0;
    double title_width = 0;
    double height = 0;   // the row's preferred height
    double badge_y = 0;  // (height - 40) / 2
};
// `width` is the row's width; `title_height` the title's height wrapped at the width this returns
// as `title_width`.
TitleRow title_row(bool badge, double width, double title_height);

// Tones of a dialog's head.
enum class Tone { accent = 0, warning = 1, danger = 2 };
// #rrggbb of the tone for the window's colour space.
const char* tone_colour(int tone, bool display_p3);

// The tick list: k = ceil(n / 2) rows in the first column, the rest in the second.
inline constexpr double check_row_height = 30;
int rows_per_column(int count);
bool in_column(int column, int index, int count);
// The framed box of rows: the taller column plus its 4 px padding above and below.
double rows_box_height(int count);
// Header, 6 px, rows box.
double check_list_height(double header_height, int count);
// Rows box horizontally: two columns inside its 4 px padding, 4 px apart. Both columns hold a
// row for every entry (the ones outside the column clipped to no height), so they are equally
// wide and share the spare width alike. Returns x and width per column.
std::vector<Placement> check_columns(double box_width);

// One tick row: padding 6 on either side, spacing 8, the 16 px box, the label at its own width,
// the note taking what is left. Returns {box, label, note}.
std::vector<Placement> check_row(double width, double label_width, double note_width);
double check_row_min_width(double label_width, double note_width);

// The button row: buttons at their preferred widths packed to the right end, 8 px apart.
// `top_gap` is the space the prompts keep above their buttons (8; 0 in the dialogs with a tick
// list); the row is that gap plus the taller of 32 px and its buttons.
std::vector<Placement> button_row(std::span<const double> widths, double row_width);
double button_row_height(std::span<const double> heights, double top_gap);

}  // namespace vantrel::ui::dialogs
