/*
 * Lets QML ask for the card placements, narrowing its doubles to the floats the chrome functions
 * take and returning each placement as a map. No state is kept.
 */
#include "app/ui/chrome/card_layout_object.hpp"

#include "app/ui/chrome/card_layout.hpp"

namespace vantrel::ui {

QVariantMap CardLayout::export_card(double column_height, double text_column_height, bool use_system_frame,
                                    bool show_status_bar) const {
    // A 600 high column with 20 high text, no system frame and a status bar gives height 68 and y
    // 490.
    const auto place = chrome::export_card_place(static_cast<float>(column_height), static_cast<float>(text_column_height),
                                                 use_system_frame, show_status_bar);
    return {{QStringLiteral("y"), place.y}, {QStringLiteral("height"), place.height}};
}

double CardLayout::export_card_room(double part_bottom, double card_top) const {
    // A part ending at 600 under a card top of 560 needs 40.
    return chrome::export_card_room(static_cast<float>(part_bottom), static_cast<float>(card_top));
}

QVariantMap CardLayout::notice_card(double backdrop_height, double text_height, bool spinner) const {
    const auto place = chrome::notice_card_place(static_cast<float>(backdrop_height), static_cast<float>(text_height), spinner);
    return {{QStringLiteral("y"), place.y}, {QStringLiteral("height"), place.height}};
}

}  // namespace vantrel::ui
