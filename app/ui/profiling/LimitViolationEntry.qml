import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// One limit violation, like a log record: tag and title, then its details.
Item {
    id: entry
    property int violation_index: 0
    property var violation: ({})
    readonly property real header_height: Math.max(label.implicitHeight, title.implicitHeight)
    height: header_height + details.height

    Text {
        id: label
        objectName: "label"
        textFormat: Text.PlainText
        width: 52
        height: entry.header_height
        text: entry.violation && entry.violation.label !== undefined ? entry.violation.label : ""
        font.family: "DejaVu Sans Mono"
        font.pixelSize: 10
        color: "#858277"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: title
        objectName: "title"
        textFormat: Text.PlainText
        x: 58
        width: Math.max(entry.width - 58, 0)
        height: entry.header_height
        text: entry.violation && entry.violation.title !== undefined ? entry.violation.title : ""
        font.pixelSize: 10
        font.weight: 600
        color: PlatformState.red
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Column {
        id: details
        y: entry.header_height
        width: entry.width
        Repeater {
            model: entry.violation && entry.violation.details ? entry.violation.details : []
            LimitViolationDetailRow {
                width: entry.width
                row_index: index
                row: modelData
            }
        }
    }
}
