import QtQuick
import Vantrel.Globals
import Vantrel.Library
import Vantrel.Widgets

// A square icon button of the library toolbar: a 16 px icon in a 30 × 30 frame without border,
// a hover and press background while enabled, a tooltip. Disabled it stays transparent, greys its
// icon, shows the arrow and does nothing on a click, but still takes the press, so that nothing
// beneath it gets it.
Rectangle {
    id: root

    property url icon: ""
    property string tooltip: ""
    property bool active: true
    signal clicked()

    readonly property bool hovered: active && touch.containsMouse
    readonly property bool pressed: active && touch.pressed

    width: 30
    height: 30
    radius: 6
    color: pressed ? "#2a2a25" : hovered ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

    Icon {
        objectName: "icon"
        x: 7
        y: 7
        width: 16
        height: 16
        source: root.icon
        color: !root.active ? "#858277" : root.hovered ? "#eeece6" : "#b6b3a8"
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (root.active) root.clicked()
    }

    TooltipArea {
        anchors.fill: parent
        tooltip: root.tooltip
        anchor_width: root.width
        anchor_height: 30
        has_hover: root.hovered
        pressed: root.pressed
    }
}
