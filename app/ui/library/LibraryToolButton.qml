import QtQuick
import Vantrel.Globals
import Vantrel.Library
import Vantrel.Widgets

// A square icon button of the library toolbar: a 16 px icon in a 30 × 30 frame without border,
// a hover and press background while enabled, a tooltip. Disabled it stays transparent, greys its
// icon, shows the arrow and takes no clicks.
Rectangle {
    id: root

    property url icon: ""
    property string tooltip: ""
    property bool active: true
    signal clicked()

    readonly property bool hovered: touch.containsMouse
    readonly property bool pressed: touch.pressed

    width: 30
    height: 30
    radius: 6
    color: !active ? "transparent" : touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

    Icon {
        objectName: "icon"
        x: 7
        y: 7
        width: 16
        height: 16
        source: root.icon
        color: !root.active ? "#858277" : touch.containsMouse ? "#eeece6" : "#b6b3a8"
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        enabled: root.active
        hoverEnabled: true
        cursorShape: root.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }

    TooltipArea {
        anchors.fill: parent
        tooltip: root.tooltip
        anchor_width: root.width
        anchor_height: 30
        has_hover: touch.containsMouse
        pressed: touch.pressed
    }
}
