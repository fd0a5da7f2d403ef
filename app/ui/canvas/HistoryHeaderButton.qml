import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// One icon button of the history panel's header: 30 × 30, a fill while hovered or pressed, grey
// and deaf while disabled.
Rectangle {
    id: button

    property url icon
    property string tooltip
    property string shortcut
    readonly property bool hovered: touch.containsMouse
    signal clicked()

    implicitWidth: 30
    implicitHeight: 30
    width: 30
    height: 30
    radius: 6
    color: !enabled ? "transparent" : touch.pressed ? "#2a2a25" : hovered ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    Icon {
        objectName: "icon"
        x: 7
        y: 7
        width: 16
        height: 16
        source: button.icon
        color: !button.enabled ? "#858277" : button.hovered ? "#eeece6" : "#b6b3a8"
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: button.enabled
        hoverEnabled: true
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.clicked()
    }

    TooltipArea {
        anchors.fill: parent
        tooltip: button.tooltip
        shortcut: button.shortcut
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: button.width
        anchor_height: 30
    }
}
