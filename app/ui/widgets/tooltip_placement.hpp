#pragma once
// Size and place of the window's one tooltip card.
#include "app/ui/widgets/rect.hpp"
#include "app/ui/widgets/tooltip_rules.hpp"

namespace vantrel::ui::widgets {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};


inline constexpr double tooltip_edge_margin = 8;
inline constexpr double tooltip_anchor_gap = 6;
inline constexpr double tooltip_bottom_margin = 40;

// The card's size from its text's natural size and, when a shortcut shows, its key cap's width:
// 9 px on the left, the text, then 8 px and the 20 px high key cap with 5 px on the right (9 px
// without it), 5 px above and below.
Size tooltip_card_size(Size text, double key_cap_width, bool has_key_cap);

// Centred on the anchor and kept 8 px inside the window's sides (the left side wins when the card
// is wider than the window less 16 px); 6 px below the anchor, or 6 px above it when the card's
// bottom would then lie lower than the window's height less 40 px.
WindowPoint place_tooltip_card(const Rect& anchor, Size card, Size window);

}  // namespace vantrel::ui::widgets
