import QtQuick
import Vantrel.Widgets

// A footer line of the locations list: a spinner, what is under way (cut first when narrow), the
// amount done at the right, and a bar underneath.
Item {
    id: root

    property string label
    property string value
    property real progress: 0

    readonly property real row_height: Math.max(12, label_text.implicitHeight, value_text.implicitHeight)

    implicitHeight: row_height + 7 + 4

    Spinner {
        objectName: "busy_spinner"
        x: 6
        y: (root.row_height - 12) / 2
        width: 12
        height: 12
        stroke_width: 1.5
    }
    Text {
        id: label_text
        objectName: "label_text"
        textFormat: Text.PlainText
        x: 6 + 12 + 7
        width: Math.max(0, root.width - 12 - 12 - 7 - 7 - value_text.implicitWidth)
        height: root.row_height
        text: root.label
        font.pixelSize: 11
        color: "#eeece6"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: value_text
        objectName: "value_text"
        textFormat: Text.PlainText
        x: root.width - 6 - implicitWidth
        height: root.row_height
        text: root.value
        font.pixelSize: 11
        color: "#b6b3a8"
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    ProgressBar {
        objectName: "progress_bar"
        x: 6
        y: root.row_height + 7
        width: Math.max(0, root.width - 12)
        height: 4
        progress: root.progress
    }
}
