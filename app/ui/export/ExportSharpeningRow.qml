import QtQuick
import Vantrel.Globals

// Output sharpening for a custom size, stored as its index.
ChoiceRow {
    label: "Sharpen for screen"
    description: "Restores crispness lost when making the photo smaller."
    entries: ["Off", "Low", "Standard", "High"]
    current_index: SettingsState.export_sharpening
    onSelected: (index) => SettingsState.export_sharpening = index
}
