import QtQuick
import Vantrel.Globals
import Vantrel.Dialogs
import Vantrel.Settings

// The settings window's page list: the close button, then the nine pages in their fixed order,
// the shown one highlighted. A click reports the page's number; the window switches.
Item {
    id: navigation

    property int current: 0
    signal picked(int page)
    signal close()

    readonly property var labels: ["Display", "RAW files", "Library", "Cloud", "Optional data", "Presets", "Edits",
                                   "Keyboard", "About"]

    function entry(page) { return entries.itemAt(page) }

    objectName: "settings_navigation"

    DialogCloseButton {
        x: 12
        y: 12
        onClicked: navigation.close()
    }

    Column {
        x: 12
        y: 54
        width: navigation.width - 24
        spacing: 2

        Repeater {
            id: entries
            model: navigation.labels

            SettingsNavEntry {
                required property string modelData
                required property int index
                objectName: "page_entry_" + index
                width: navigation.width - 24
                label: modelData
                selected: index === navigation.current
                onClicked: navigation.picked(index)
            }
        }
    }

    Rectangle {
        objectName: "navigation_rule"
        x: navigation.width - 1
        width: 1
        height: navigation.height
        color: "#292924"
    }
}
