/*
 * Forwards QML's calls to the free functions of the same names and repacks their structs as maps
 * and lists. It holds no state, so QML may call it in any order. The importing:: qualifier
 * matters: inside the class the plain name would find the member itself. The map keys are the
 * contract with QML, where a renamed key reads as undefined instead of failing to compile.
 */
#include "app/ui/import/import_rules_object.hpp"

#include "app/ui/import/import_rules.hpp"

namespace vantrel::ui::importing {
namespace {

// The one shape in which every placed piece reaches QML, so all the maps below nest the same two
// keys.
QVariantMap placement(const Placement& p) { return {{"position", p.position}, {"size", p.size}}; }

}  // namespace

double ImportRules::card_max_width() const { return importing::card_max_width; }

double ImportRules::card_height(double header, bool scope_choice, double options_row, double buttons_row) const {
    return importing::card_height(header, scope_choice, options_row, buttons_row);
}

QVariantMap ImportRules::rows_block(double content_width) const {
    const RowsBlock block = importing::rows_block(content_width);
    // The height isn't part of RowsBlock; it is the constant 156, independent of the content
    // width.
    return {{"arrow_x", block.arrow_x}, {"arrow_y", block.arrow_y}, {"destination_y", block.destination_y},
            {"height", rows_block_height}};
}

QVariantMap ImportRules::row_cells(double row_width, double change_width) const {
    const RowCells cells = importing::row_cells(row_width, change_width);
    return {{"tile", placement(cells.tile)}, {"text", placement(cells.text)}, {"change", placement(cells.change)}};
}

double ImportRules::change_piece_width(double text_width) const { return importing::change_piece_width(text_width); }

QVariantList ImportRules::option_cells(double row_width, bool videos, double videos_min, double day_min) const {
    QVariantList out;
    // The index follows the options present: without the videos option the day option is entry 0.
    for (const Placement& p : importing::option_cells(row_width, videos, videos_min, day_min)) out.append(placement(p));
    return out;
}

double ImportRules::option_min_width(double title_min_width) const { return importing::option_min_width(title_min_width); }

QVariantMap ImportRules::option_row(double width, double height) const {
    const OptionRow row = importing::option_row(width, height);
    return {{"height", row.height}, {"icon", placement(row.icon)}, {"text", placement(row.text)},
            {"toggle", placement(row.toggle)}, {"icon_y", row.icon_y}, {"toggle_y", row.toggle_y}};
}

}  // namespace vantrel::ui::importing
