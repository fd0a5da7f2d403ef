/*
 * Flattens the solved layout of a sidebar entry into a map for QML, and finds the open entry in a
 * list of row maps.
 */
#include "app/ui/library/location_rules.hpp"

#include "app/ui/library/location_row.hpp"

namespace vantrel::ui::library {

QVariantMap LocationRules::row(int depth, double name_width, bool notice, double detail_width, bool spinner,
                               bool eject, double width) const {
    // Zero still counts as a detail text, of no width; only a negative width leaves the piece out.
    const std::optional<double> detail = detail_width < 0 ? std::nullopt : std::optional<double>(detail_width);
    const LocationRowCells c = solve_location_row({depth, name_width, notice, detail, spinner, eject}, width);
    return {{QStringLiteral("chevron_x"), c.chevron_x}, {QStringLiteral("icon_x"), c.icon_x},
            {QStringLiteral("name_x"), c.name.position}, {QStringLiteral("name_width"), c.name.size},
            {QStringLiteral("notice_x"), c.notice_x},   {QStringLiteral("detail_x"), c.detail_x},
            {QStringLiteral("spinner_x"), c.spinner_x}, {QStringLiteral("eject_x"), c.eject_x}};
}

namespace {
// A row that is no map, or lacks the field, reads as false.
bool field(const QVariant& row, const char* name) { return row.toMap().value(QString::fromLatin1(name)).toBool(); }
}  // namespace

int LocationRules::open_row(const QVariantList& rows) const {
    // The search stops at the first match, so with rows 2 and 5 open the result is 2.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (field(rows[i], "is_open")) return static_cast<int>(i);
    return -1;
}

}  // namespace vantrel::ui::library
