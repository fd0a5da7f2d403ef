/*
 * Works out the tooltip card's size from its content, then its window position from the anchor.
 */
#include "app/ui/widgets/tooltip_placement.hpp"

#include <algorithm>
#include <array>

#include "app/ui/widgets/box_layout.hpp"

namespace vantrel::ui::widgets {

Size tooltip_card_size(Size text, double key_cap_width, bool has_key_cap) {
    const std::array cells{
        Cell{Hints{text.width, text.width, unbounded, 0}},
        Cell{Hints{key_cap_width, key_cap_width, unbounded, 0}, has_key_cap},
    };
    const Box row{9, has_key_cap ? 5.0 : 9.0, 8, Alignment::start};
    const double height = has_key_cap ? std::max(text.height, 20.0) : text.height;
    // A 100 px text with a 24 px key cap is 9 + 100 + 8 + 24 + 5 = 146 px wide, without it 9 + 100
    // + 9 = 118.
    return {box_hints(cells, row).preferred, height + 10};
}

WindowPoint place_tooltip_card(const Rect& anchor, Size card, Size window) {
    const double centred = anchor.x + (anchor.width - card.width) / 2;
    // A 200 px card centred at 620 in an 800 px window moves to 592.
    const double x = std::max(tooltip_edge_margin,
                              std::min(centred, window.width - card.width - tooltip_edge_margin));
    const double below = anchor.y + anchor.height + tooltip_anchor_gap;
    // In a 600 px high window the limit is 560; a card ending exactly there stays below the
    // anchor.
    const double y = below + card.height > window.height - tooltip_bottom_margin
                         ? anchor.y - card.height - tooltip_anchor_gap
                         : below;
    return {x, y};
}

}  // namespace vantrel::ui::widgets
