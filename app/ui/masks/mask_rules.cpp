/*
 * Forwards QML calls to the free functions for the masks panel and brush size, converting strings
 * and structs on the way. No rule is decided here, so a change in behaviour belongs in those
 * functions.
 */
#include "app/ui/masks/mask_rules.hpp"

#include "app/ui/masks/brush_size_text.hpp"
#include "app/ui/masks/panel_place.hpp"

namespace vantrel::ui::masks {

QVariantMap MaskRules::panel_place(double view_width, double view_height, double right_inset, double bottom_inset,
                                   double tiles_height, double list_content_height) const {
    // The values fill PanelInputs by position and all are doubles, so a swapped pair would still
    // compile.
    const PanelPlace p = masks::panel_place({view_width, view_height, right_inset, bottom_inset, tiles_height,
                                             list_content_height});
    return {{"x", p.x},           {"height", p.height}, {"max_height", p.max_height},
            {"tiles_y", p.tiles_y}, {"list_y", p.list_y}, {"list_height", p.list_height}};
}

QString MaskRules::brush_size_unit(double long_side) const {
    // Without the namespace the name would find this method, whose argument list is the same, and
    // recurse.
    return QString::fromStdString(masks::brush_size_unit(long_side));
}

QString MaskRules::brush_size_number(double size, double long_side) const {
    return QString::fromStdString(masks::brush_size_number(size, long_side));
}

QString MaskRules::brush_size_note(double size, double long_side) const {
    return QString::fromStdString(masks::brush_size_note(size, long_side));
}

double MaskRules::brush_size_from_text(const QString& text, double long_side) const {
    // Text that does not parse arrives in QML as size 0, not as an error.
    return masks::brush_size_from_text(text.toStdString(), long_side);
}

}  // namespace vantrel::ui::masks
