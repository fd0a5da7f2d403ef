#pragma once
// The rows of a settings page into SettingsState.settings_rows: each registry row becomes one
// map with the field names the option list reads.
#include "app/settings/row_model.hpp"
#include "app/ui/globals/settings_state.hpp"

#include <QVariantMap>

#include <span>

namespace vantrel::editor::settings_page {

QVariantMap ui_row(const vantrel::settings::SettingRow& row);

// Replaces the whole list, so every row of the page is built afresh.
void show_settings_rows(ui::globals::SettingsState& state, std::span<const vantrel::settings::SettingRow> rows);

}  // namespace vantrel::editor::settings_page
