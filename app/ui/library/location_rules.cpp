#include "app/ui/library/location_rules.hpp"

#include "app/ui/library/location_row.hpp"
#include "app/ui/library/locations_scroll.hpp"

#include <memory>
#include <span>

namespace vantrel::ui::library {

QVariantMap LocationRules::row(int depth, double name_width, bool notice, double detail_width, bool spinner,
                               bool eject, double width) const {
    const std::optional<double> detail = detail_width < 0 ? std::nullopt : std::optional<double>(detail_width);
    const LocationRowCells c = solve_location_row({depth, name_width, notice, detail, spinner, eject}, width);
    return {{QStringLiteral("chevron_x"), c.chevron_x}, {QStringLiteral("icon_x"), c.icon_x},
            {QStringLiteral("name_x"), c.name.position}, {QStringLiteral("name_width"), c.name.size},
            {QStringLiteral("notice_x"), c.notice_x},   {QStringLiteral("detail_x"), c.detail_x},
            {QStringLiteral("spinner_x"), c.spinner_x}, {QStringLiteral("eject_x"), c.eject_x}};
}

namespace {
bool field(const QVariant& row, const char* name) { return row.toMap().value(QString::fromLatin1(name)).toBool(); }
}  // namespace

int LocationRules::open_row(const QVariantList& rows) const {
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (field(rows[i], "is_open")) return static_cast<int>(i);
    return -1;
}

double LocationRules::revealing_offset(const QVariantList& rows, int index, double offset, double view_height) const {
    if (index < 0 || index >= rows.size()) return offset;
    const auto count = static_cast<std::size_t>(rows.size());
    const auto titles = std::make_unique<bool[]>(count);
    for (std::size_t i = 0; i < count; ++i) titles[i] = field(rows[static_cast<qsizetype>(i)], "is_header");
    const std::span<const bool> flags(titles.get(), count);
    const bool title = flags[static_cast<std::size_t>(index)];
    return library::revealing_offset(offset, location_row_top(flags, index),
                                     title ? kLocationTitleHeight : kLocationEntryHeight, view_height,
                                     locations_height(flags));
}

}  // namespace vantrel::ui::library
