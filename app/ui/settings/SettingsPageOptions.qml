import QtQuick
import Vantrel.Globals
import Vantrel.Settings

// The option list as every settings page shows it: the rows of the selected page, each report
// handed unchanged to the editor's settings handlers.
SettingsOptionList {
    objectName: "page_options"
    rows: SettingsState.settings_rows
    onToggled: (key, on) => SettingsState.set_switch(key, on)
    onChosen: (key, index) => SettingsState.set_choice(key, index)
    onAction_clicked: key => SettingsState.row_action(key)
}
