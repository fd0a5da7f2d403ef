import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// Whether exported photos keep where they were taken.
Switch {
    objectName: "location_switch"
    height: 28
    label: "Include where it was taken (GPS)"
    Binding on checked { value: SettingsState.export_location }
    onToggled: SettingsState.export_location = checked
}
