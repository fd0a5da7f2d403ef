import QtQuick
import Vantrel.Widgets
import Vantrel.Globals

// The borderless button: no face until the pointer is over it, an optional 16 px glyph and an
// optional label, 30 px high. An icon alone has 7 px on each side (30 × 30 with a glyph); a label
// 10 on the left and 12 on the right. Its tooltip shows while it is hovered and not pressed.
Item {
    id: root

    property string text
    property url icon
    property string tooltip
    signal clicked()

    readonly property bool has_icon: root.icon.toString() !== ""
    readonly property bool has_label: root.text !== ""
    readonly property bool hovered: touch.containsMouse
    readonly property real padding_left: has_label ? 10 : 7
    readonly property real padding_right: has_label ? 12 : 7
    readonly property real content_width: (has_icon ? 16 : 0) + (has_icon && has_label ? 7 : 0)
                                          + (has_label ? label.implicitWidth : 0)
    // Horizontal hints for the parent's layout: no maximum.
    readonly property real min_width: padding_left + content_width + padding_right
    readonly property color ink: hovered ? "#eeece6" : "#b6b3a8"

    implicitWidth: min_width
    implicitHeight: 30

    Rectangle {
        objectName: "face"
        anchors.fill: parent
        radius: 6
        color: touch.pressed ? "#2a2a25" : root.hovered ? "#22221e" : "transparent"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }
    }

    // The content is centred in what the paddings leave.
    Item {
        id: content
        x: root.padding_left + Math.max(0, root.width - root.min_width) / 2
        width: root.content_width
        height: root.height

        Loader {
            objectName: "button_icon"
            active: root.has_icon
            y: 7
            sourceComponent: Icon {
                width: 16
                height: 16
                source: root.icon
                color: root.ink
            }
        }

        Text {
            id: label
            objectName: "label"
            textFormat: Text.PlainText
            visible: root.has_label
            x: root.has_icon ? 23 : 0
            height: root.height
            text: root.text
            color: root.ink
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: 500
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    TooltipArea {
        anchors.fill: parent
        tooltip: root.tooltip
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: root.width
        anchor_height: 30
    }
}
