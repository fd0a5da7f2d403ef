/*
 * Turns the registry's entries for one page into rows ready to draw. SettingsRowModel::next
 * continues from where the last call stopped and yields one visible row at a time, and
 * settings_rows drains it into a vector. hidden_warnings_row builds by hand a row that the
 * registry doesn't contain.
 */
#include "app/settings/row_model.hpp"

namespace vantrel::editor {

using namespace vantrel::settings;

std::optional<SettingRow> SettingsRowModel::next() {
    while (position_ < REGISTRY.size()) {
        // The position moves on before the entry is tested, so a skipped entry isn't looked at
        // again; at the end, further calls keep returning nullopt.
        const SettingEntry& entry = REGISTRY[position_++];
        if (entry.page != page_ || !entry.shown(settings_, context_)) continue;

        SettingRow row;
        const SettingValue value = entry.get(settings_);
        switch (entry.options) {
        case SettingOptions::Switch: break;
        case SettingOptions::Choices:
        case SettingOptions::ChoicesWithAction:
            row.options.assign(entry.choices.begin(), entry.choices.end());
            break;
        case SettingOptions::UserPresets: row.options = context_.user_presets; break;
        }
        // The cast needs SettingRowKind to number its first kinds exactly as SettingOptions does.
        // A locked row still shows its options and value.
        row.kind = entry.editable(context_) ? static_cast<SettingRowKind>(entry.options) : SettingRowKind::ReadOnly;
        if (const auto* b = std::get_if<bool>(&value)) {
            row.selected = *b ? 1 : 0;
            row.value = *b ? "On" : "Off";
            row.switched_on = *b;
        } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
            row.selected = *i;
            // An index outside the options is kept in selected, but no label is looked up for it.
            if (*i >= 0 && static_cast<std::size_t>(*i) < row.options.size()) row.value = row.options[*i];
        } else {
            const auto& text = std::get<std::string>(value);
            // The first equal label wins. A preset that is no longer in the list leaves selected
            // at its default, while its name still appears as the value.
            for (std::size_t k = 0; k < row.options.size(); ++k) {
                if (row.options[k] == text) {
                    row.selected = static_cast<std::int32_t>(k);
                    break;
                }
            }
            row.value = text;
        }
        row.help = entry.help(settings_, context_);
        row.key = entry.key;
        row.heading = entry.heading;
        row.label = entry.label;
        row.nested = entry.nested;
        if (entry.action && entry.action->shown(context_)) row.action = entry.action->label;
        return row;
    }
    return std::nullopt;
}

std::vector<SettingRow> settings_rows(SettingPage page, const Settings& settings, const SettingsContext& context) {
    std::vector<SettingRow> rows;
    SettingsRowModel model(page, settings, context);
    while (auto row = model.next()) rows.push_back(std::move(*row));
    return rows;
}

}  // namespace vantrel::editor

namespace vantrel::editor {

settings::SettingRow hidden_warnings_row(std::string help, std::string action) {
    settings::SettingRow row;
    row.action = std::move(action);
    row.help = std::move(help);
    row.key = "edits.hidden_warnings";
    row.label = "Hidden warnings";
    // There is no option list here, so -1 marks that nothing is selected.
    row.selected = -1;
    row.kind = settings::SettingRowKind::ReadOnly;
    return row;
}

}  // namespace vantrel::editor
