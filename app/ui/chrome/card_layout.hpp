#pragma once
// Where the window's floating cards sit: the export card in the lower left corner of the window
// column and the notice card over the develop panel. Lengths are logical pixels.
namespace vantrel::ui::chrome {

inline constexpr float export_card_width = 300;
inline constexpr float export_card_padding = 12;
inline constexpr float export_card_spacing = 8;
inline constexpr float export_bar_height = 4;
inline constexpr float export_button_height = 32;

// 24 while the system frame is used, else 42 while the status bar shows, else 16.
float export_card_bottom_margin(bool use_system_frame, bool show_status_bar);

struct ExportCardPlace {
    float y = 0;
    float height = 0;
};
// The card's height from its text column's height (the row is at least the button's 32 px),
// and its top in a column `column_height` high.
ExportCardPlace export_card_place(float column_height, float text_column_height, bool use_system_frame,
                                  bool show_status_bar);

// The room a part of the window column whose bottom edge is at `part_bottom` keeps free under
// its content so that none of it lies under the export card whose top is at `card_top` (both in
// the column's coordinates): what the card covers of the part's height, 0 when it covers none.
float export_card_room(float part_bottom, float card_top);

inline constexpr float notice_backdrop_width = 300;
inline constexpr float notice_inset = 16;
inline constexpr float notice_card_width = notice_backdrop_width - 2 * notice_inset;
inline constexpr float notice_text_width = notice_card_width - 2 * notice_inset;
inline constexpr float notice_spinner_size = 20;
inline constexpr float notice_spacing = 10;

struct NoticeCardPlace {
    float y = 0;
    float height = 0;
};
// The notice card in a backdrop `backdrop_height` high: its content's height (16 px padding
// above and below, the spinner and its spacing when shown, the wrapped text), centred between
// 16 px margins; a card taller than the room keeps its content and starts 16 from the top.
NoticeCardPlace notice_card_place(float backdrop_height, float text_height, bool spinner);

}  // namespace vantrel::ui::chrome
