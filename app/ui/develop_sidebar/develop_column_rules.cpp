/*
 * Carries QML's calls to the column arithmetic and keeps no state between them. report and layout
 * both read the hint maps into a ColumnCellHints and run develop_column: report takes the sizes
 * the column asks for, layout the cells placed in a given width and height. The other methods pass
 * plain values to a helper.
 */
#include "app/ui/develop_sidebar/develop_column_rules.hpp"

#include "app/ui/develop_sidebar/develop_column.hpp"
#include "app/ui/develop_sidebar/hint_maps.hpp"

namespace vantrel::ui::develop_sidebar {
namespace {

using widgets::Hints;

// A missing map reads as min 0, preferred 0, no maximum and no stretch, not as an error.
ColumnCellHints cell_hints_of(const QVariantMap& hints) {
    ColumnCellHints in;
    in.crop_width = hints_of(hints, "crop_width");
    in.crop_height = hints_of(hints, "crop_height");
    in.spot_width = hints_of(hints, "spot_width");
    in.spot_height_at_inner = hints_of(hints, "spot_height_at_inner");
    in.spot_height_at_preferred = hints_of(hints, "spot_height_at_preferred");
    in.tools_width = hints_of(hints, "tools_width");
    in.tools_height = hints_of(hints, "tools_height");
    in.presets_width = hints_of(hints, "presets_width");
    in.presets_preferred_height = number(hints, "presets_preferred_height", 0);
    return in;
}

}  // namespace

QVariantList DevelopColumnRules::present(bool crop_open, bool heal_open, bool masks_mode) const {
    QVariantList out;
    for (const bool p : present_cells({crop_open, heal_open, masks_mode})) out.push_back(p);
    return out;
}

double DevelopColumnRules::inner_width(double column_width) const { return column_inner_width(column_width); }

QVariantMap DevelopColumnRules::report(bool crop_open, bool heal_open, bool masks_mode, const QVariantMap& hints) const {
    // The zero width and height reach only the placements, dropped here. ColumnTools is named
    // because three bare bools in braces would also fit the array overload and be ambiguous.
    const ColumnLayout out = develop_column(ColumnTools{crop_open, heal_open, masks_mode}, cell_hints_of(hints), 0, 0);
    return {{"reported_width", map_of(out.reported_width)}, {"reported_height", map_of(out.reported_height)}};
}

QVariantMap DevelopColumnRules::layout(bool crop_open, bool heal_open, bool masks_mode, const QVariantMap& hints,
                                       double width, double height) const {
    const ColumnLayout out =
        develop_column(ColumnTools{crop_open, heal_open, masks_mode}, cell_hints_of(hints), width, height);
    QVariantList cells;
    // Absent cells are listed too, with zeros, so the indexes match those of present().
    for (std::size_t i = 0; i < column_cell_count; ++i) {
        cells.push_back(QVariantMap{{"present", out.present[i]},
                                    {"x", out.x[i].position},
                                    {"width", out.x[i].size},
                                    {"y", out.y[i].position},
                                    {"height", out.y[i].size}});
    }
    return {{"cells", cells}};
}

double DevelopColumnRules::mask_badge_width(double number_width) const {
    // Without the namespace this would call the member itself and never end.
    return develop_sidebar::mask_badge_width(number_width);
}

}  // namespace vantrel::ui::develop_sidebar
