import QtQuick
import QtQuick.Window
import Vantrel.Globals
import Vantrel.Settings

// The settings option rows for a screenshot under Xvfb: the Library page's rows as the editor
// builds them (the program fills SettingsState.settings_rows from the registry), then a list of
// made-up rows with a heading, a sub-option, a description, a dropdown and a read-only value.
// Test-only.
Window {
    id: window

    width: 760
    height: 620
    visible: true
    color: "#161613"

    SettingsPageOptions {
        objectName: "library_rows"
        x: 28
        y: 24
        width: window.width - 56
    }

    SettingsOptionList {
        objectName: "made_rows"
        x: 28
        y: 300
        width: window.width - 56
        rows: [
            { key: "a", label: "Show OneDrive", description: "Under Cloud; photos only in the cloud download when opened.",
              section: "LIBRARY", kind: 0, options: [], value: "On", index: 1, checked: true, nested: false, action: "" },
            { key: "b", label: "Back up edits to the cloud", description: "", section: "EDITS", kind: 0, options: [],
              value: "Off", index: 0, checked: true, nested: false, action: "" },
            { key: "c", label: "Backups kept", description: "", section: "", kind: 1, options: ["5", "10", "30"],
              value: "10", index: 1, checked: false, nested: true, action: "" },
            { key: "d", label: "Custom preset", description: "", section: "", kind: 2,
              options: ["Film", "Portrait", "-", "Landscape"], value: "Portrait", index: 1, checked: false,
              nested: true, action: "" },
            { key: "e", label: "Hidden warnings", description: "", section: "", kind: 4, options: [],
              value: "3 hidden", index: -1, checked: false, nested: false, action: "Reset" },
        ]
    }
}
