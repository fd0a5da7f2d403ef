#pragma once
// The rows of one settings page, built from the registry for the UI.
#include "app/settings/registry.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::settings {

enum class SettingRowKind : std::uint8_t { Switch = 0, Choices = 1, UserPresets = 2, ChoicesWithAction = 3, ReadOnly = 4 };

struct SettingRow {
    std::vector<std::string> options;  // choice labels; empty for a switch
    std::string action;                // the button's label; empty when none is offered
    std::string help;
    std::string heading;
    std::string key;
    std::string label;
    std::string value;
    std::int32_t selected = -1;
    SettingRowKind kind = SettingRowKind::ReadOnly;
    bool switched_on = false;
    bool nested = false;
    bool operator==(const SettingRow&) const = default;
};

}  // namespace vantrel::settings

namespace vantrel::editor {

// Walks the registry in table order and yields the rows of one page.
class SettingsRowModel {
public:
    SettingsRowModel(settings::SettingPage page, const settings::Settings& settings,
                     const settings::SettingsContext& context)
        : page_(page), settings_(settings), context_(context) {}

    std::optional<settings::SettingRow> next();

private:
    std::size_t position_ = 0;
    settings::SettingPage page_;
    const settings::Settings& settings_;
    const settings::SettingsContext& context_;
};

// All rows of a page, in table order.
std::vector<settings::SettingRow> settings_rows(settings::SettingPage page, const settings::Settings& settings,
                                                const settings::SettingsContext& context);

}  // namespace vantrel::editor

namespace vantrel::editor {

// The row the editor adds to the Edits page for the hidden warnings ("edits.hidden_warnings"):
// read-only, with the given help text and action label.
settings::SettingRow hidden_warnings_row(std::string help, std::string action);

}  // namespace vantrel::editor
