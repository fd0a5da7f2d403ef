import QtQuick
import Vantrel.Widgets
import Vantrel.Globals

// The red push button of destructive answers: a fixed size (label + 24 by 32), a red face 3 px
// above a darker plate that lights up under the pointer, darkens and sinks onto the plate while
// pressed. No disabled look and no icon; the parent handles the click and places it.
Item {
    id: root

    property string text
    signal clicked()

    readonly property color accent: PlatformState.red
    // Horizontal hints for the parent's layout: the button never grows or shrinks.
    readonly property real min_width: implicitWidth
    readonly property real max_width: implicitWidth
    readonly property real horizontal_stretch: 0

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 32
    width: implicitWidth
    height: 32

    ButtonBase {
        objectName: "plate"
        y: 3
        width: root.width
        height: 32
        radius: 6
        // HSV value divided by 1.45.
        color: Qt.darker(root.accent, 1.45)
    }

    Rectangle {
        id: face
        objectName: "face"
        y: touch.pressed ? 3 : 0
        width: root.width
        height: 32
        radius: 6
        color: touch.pressed ? Qt.darker(root.accent, 1.2)
             : touch.containsMouse ? Qt.lighter(root.accent, 1.1)
             : root.accent

        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
        Behavior on y {
            NumberAnimation {
                duration: PlatformState.duration_short
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }

        Text {
            id: label
            objectName: "label"
            textFormat: Text.PlainText
            x: (root.width - width) / 2
            y: (32 - height) / 2
            width: implicitWidth
            height: implicitHeight
            text: root.text
            color: "#eeece6"
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: root.text
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
