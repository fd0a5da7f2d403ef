import QtQuick
import Vantrel.Widgets
import Vantrel.Settings

// One item of the keyboard page's list: a section heading (14 px above it, 2 below) when the
// entry names one, else the action's row, 30 px high.
Item {
    id: root

    property var entry: ({})
    property int index
    readonly property bool is_heading: entry && entry.heading ? entry.heading !== "" : false
    // The title's one line as the page column measures it, 14 px above it and 2 below.
    readonly property real heading_height: is_heading ? PageColumnRules.heading_line_height(entry.heading) : 0

    implicitHeight: is_heading ? heading_height + 16 : 30

    Loader {
        id: heading_slot
        objectName: "heading_slot"
        active: root.is_heading
        y: 14
        width: root.width
        sourceComponent: SectionTitle {
            width: root.width
            text: root.entry.heading
        }
    }

    Loader {
        objectName: "row_slot"
        active: !root.is_heading
        width: root.width
        height: 30
        sourceComponent: ShortcutRow {
            width: root.width
            entry: root.entry
        }
    }
}
