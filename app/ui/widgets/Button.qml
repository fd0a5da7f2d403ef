import QtQuick
import Vantrel.Widgets
import Vantrel.Globals

// The ordinary push button: a dark face 3 px above its plate that travels onto it while pressed,
// an optional 14 px icon and the label. A disabled button shows its muted colours and never
// reports a click. It carries no tooltip.
Item {
    id: root

    property string text
    property url icon
    signal clicked()

    readonly property bool has_icon: root.icon.toString() !== ""
    // Horizontal hints for the parent's layout (no maximum, stretch 1).
    readonly property var hints: WidgetRules.button_row(has_icon, label.implicitWidth, 0, height)
    readonly property real min_width: hints.min_width
    readonly property real horizontal_stretch: 1
    readonly property var row: WidgetRules.button_row(has_icon, label.implicitWidth, width, height)

    implicitWidth: hints.preferred_width
    implicitHeight: 32

    ButtonBase {
        y: 3
        width: root.width
        height: root.height
        color: "#3a3a33"
        radius: 6
    }

    Rectangle {
        id: face
        objectName: "face"
        y: touch.pressed ? 3 : 0
        width: root.width
        height: root.height
        radius: 6
        border.width: 1
        border.color: "#3a3a33"
        color: !root.enabled ? "#1a1a17" : touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "#1a1a17"

        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        Behavior on y {
            NumberAnimation {
                duration: PlatformState.duration_short
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }

        Loader {
            objectName: "button_icon"
            active: root.has_icon
            x: root.row.icon_x
            sourceComponent: ButtonIcon {
                source: root.icon
                button_enabled: root.enabled
                button_height: root.height
            }
        }

        Text {
            id: label
            textFormat: Text.PlainText
            x: root.row.label_x
            width: root.row.label_width
            height: root.height
            text: root.text
            color: root.enabled ? "#eeece6" : "#858277"
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: 500
            verticalAlignment: Text.AlignVCenter
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }

    TooltipArea {
        anchors.fill: parent
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: root.width
        anchor_height: root.height
    }
}
