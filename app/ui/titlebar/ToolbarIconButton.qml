import QtQuick
import Vantrel.Titlebar
import Vantrel.Globals
import Vantrel.Widgets

// A 30 × 30 icon button of the title bar: fill and tint by hover, press and an active state.
Rectangle {
    id: root
    property url icon
    property bool active: false
    property string tooltip
    property string shortcut
    readonly property bool hovered: touch.containsMouse
    signal clicked()

    y: 9
    width: 30
    height: 30
    radius: 6
    color: !enabled ? "transparent" : touch.pressed ? "#2a2a25" : (hovered || active) ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

    Icon {
        x: (root.width - 16) / 2
        y: 7
        width: 16
        height: 16
        source: root.icon
        color: !root.enabled ? "#858277" : (root.hovered || root.active) ? "#eeece6" : "#b6b3a8"
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: true
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }
    TooltipArea {
        anchors.fill: parent
        tooltip: root.tooltip
        shortcut: root.shortcut
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: root.width
        anchor_height: 30
    }
}
