/*
 * Converts the settings rows into Qt values and hands them to the window's settings state as one
 * complete list.
 */
#include "app/editor/settings/rows_into_ui.hpp"

#include <QStringList>

namespace vantrel::editor::settings_page {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The interface finds the fields by these key strings, so renaming one here means renaming it
// there too. The selected number is passed on as it is, so the options keep their order and none
// is left out.
QVariantMap ui_row(const vantrel::settings::SettingRow& row) {
    QStringList options;
    options.reserve(static_cast<qsizetype>(row.options.size()));
    for (const auto& option : row.options) options << text(option);
    return {{QStringLiteral("key"), text(row.key)},
            {QStringLiteral("label"), text(row.label)},
            {QStringLiteral("description"), text(row.help)},
            {QStringLiteral("section"), text(row.heading)},
            {QStringLiteral("kind"), static_cast<int>(row.kind)},
            {QStringLiteral("options"), options},
            {QStringLiteral("value"), text(row.value)},
            {QStringLiteral("index"), row.selected},
            {QStringLiteral("checked"), row.switched_on},
            {QStringLiteral("nested"), row.nested},
            {QStringLiteral("action"), text(row.action)}};
}

void show_settings_rows(ui::globals::SettingsState& state, std::span<const vantrel::settings::SettingRow> rows) {
    QVariantList list;
    list.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) list << ui_row(row);
    // The whole list is replaced each time; an empty span hands over an empty list.
    state.settings_rows()->reset_rows(std::move(list));
}

}  // namespace vantrel::editor::settings_page
