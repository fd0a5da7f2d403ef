/*
 * Passes the toolbar arithmetic to QML by calling the free functions and packing their structs
 * into maps. The key strings are what bindings look values up by, so renaming one here means
 * renaming it in the QML that reads it. The methods keep no state and depend on their arguments
 * alone.
 */
#include "app/ui/library/toolbar_rules.hpp"

#include "app/ui/library/toolbar_layout.hpp"

#include <QVariantList>

namespace vantrel::ui::library {

QVariantMap LibraryToolbarRules::layout(double toolbar_width, double sort_label_width, double count_width) const {
    const auto menus = toolbar_menu_widths(toolbar_width);
    // toolbar_row picks its menu widths from the same toolbar width, so the widths reported below
    // agree with the menu cells in the row.
    const auto row = toolbar_row(toolbar_width, sort_label_width, count_width);
    QVariantList cells;
    // The list keeps the array's order, so a ToolbarCell value is also the index into "cells".
    for (const auto& cell : row)
        cells.push_back(QVariantMap{{QStringLiteral("x"), cell.position}, {QStringLiteral("width"), cell.size}});
    const ToolbarStretch stretch = toolbar_free_stretch(row);
    return {{QStringLiteral("height"), kToolbarHeight},
            {QStringLiteral("type_width"), menus.type},
            {QStringLiteral("filter_width"), menus.filter},
            {QStringLiteral("sort_width"), menus.sort},
            {QStringLiteral("cells"), cells},
            {QStringLiteral("stretch_x"), stretch.x},
            {QStringLiteral("stretch_width"), stretch.width},
            {QStringLiteral("count_x"), stretch.count_x}};
}

QVariantMap LibraryToolbarRules::search_row(double box_width, bool has_clear) const {
    // The namespace is needed: inside the class the bare name finds this method, not the free
    // function.
    const SearchRow r = library::search_row(box_width, has_clear);
    return {{QStringLiteral("icon_x"), r.icon_x},
            {QStringLiteral("input_x"), r.input_x},
            {QStringLiteral("input_width"), r.input_width},
            {QStringLiteral("clear_x"), r.clear_x},
            {QStringLiteral("clear_width"), r.clear_width}};
}

QString LibraryToolbarRules::photo_count_text(bool reading, int shown, int total) const {
    return QString::fromStdString(library::photo_count_text(reading, shown, total));
}

}  // namespace vantrel::ui::library
