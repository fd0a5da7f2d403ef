import QtQuick
import Vantrel.Widgets
import Vantrel.Globals

// The on/off control: a pill track with a sliding knob, then the label; the whole row is
// clickable. It keeps no state beyond `checked`: a click inverts it and then fires `toggled`, so
// the handler reads the new value; a change from outside never fires `toggled`.
Item {
    id: root

    property bool checked: false
    property string label: ""
    signal toggled()

    readonly property real label_width: Math.ceil(label_metrics.advanceWidth(label))
    readonly property real label_height: Math.ceil(label_metrics.height)
    // The sizes it reports never read its own width: a parent sizing it from them makes no loop.
    readonly property var hints: WidgetRules.switch_row(label_width, label_height, 0)
    readonly property var row: WidgetRules.switch_row(label_width, label_height, width)
    readonly property real min_width: hints.min_width
    readonly property real min_height: hints.min_height

    implicitWidth: hints.preferred_width
    implicitHeight: 28

    FontMetrics {
        id: label_metrics
        font.family: "Inter"
        font.pixelSize: 12
    }

    Rectangle {
        id: track
        objectName: "track"
        x: 0
        y: 6
        width: 28
        height: 16
        radius: 8
        border.width: 0
        color: root.checked ? PlatformState.accent : "#3a3a33"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

        Rectangle {
            id: knob
            objectName: "knob"
            x: root.checked ? root.row.knob_on : root.row.knob_off
            y: 2
            width: 12
            height: 12
            radius: 6
            border.width: 0
            color: "#ffffff"
            Behavior on x {
                NumberAnimation {
                    duration: PlatformState.duration_short
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                }
            }
        }
    }

    Text {
        id: label_text
        objectName: "label"
        textFormat: Text.PlainText
        x: root.row.label_x
        y: 0
        width: root.row.label_width
        height: 28
        text: root.label
        font: label_metrics.font
        color: "#b6b3a8"
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: root.label
    }

    MouseArea {
        objectName: "click_area"
        x: 0
        y: 0
        width: root.width
        height: 28
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.checked = !root.checked
            root.toggled()
        }
    }
}
