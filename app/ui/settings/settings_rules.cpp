/*
 * Hands the row measurements QML passes in to the free functions that hold the option rows' rules
 * and returns their answers unchanged. Nothing is stored between calls.
 */
#include "app/ui/settings/settings_rules.hpp"

#include "app/ui/settings/option_rows.hpp"

namespace vantrel::ui::settings {

double SettingsRules::top_padding(int position, bool nested) const { return row_top_padding(position, nested); }

double SettingsRules::main_line_height(double label_column_height, double control_height, bool nested) const {
    // The settings:: prefix is needed: inside the class the bare name finds this member, which
    // hides the free function.
    return settings::main_line_height({.label_column_height = label_column_height,
                                       .control_height = control_height,
                                       .nested = nested});
}

double SettingsRules::row_height(double top_padding, double heading_height, double label_column_height,
                                 double control_height, bool nested) const {
    // Unlike the call above, these values go by position, so their order matters.
    return settings::row_height({top_padding, heading_height, label_column_height, control_height, nested});
}

double SettingsRules::marker_y(double main_line_height) const { return settings::marker_y(main_line_height); }

double SettingsRules::choice_strip_width(int options) const { return settings::choice_strip_width(options); }

}  // namespace vantrel::ui::settings
