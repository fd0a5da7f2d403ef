import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The small icon button of the masks panel and its rows: 30 px tall, a 16 px icon 7 px in, an
// optional label after it. Hover and press fill it; `on` keeps the hover look; a disabled button
// stays transparent, greys its icon and ignores clicks. It takes its own clicks and right
// presses, so the row under it never sees them.
Rectangle {
    id: button

    property url icon
    property string label
    property string tooltip
    property string shortcut
    property bool on: false
    readonly property bool hovered: touch.containsMouse
    readonly property bool pressed: touch.pressed
    readonly property bool has_label: label !== ""
    readonly property real padding_start: has_label ? 10 : 7
    readonly property real padding_end: has_label ? 12 : 7
    readonly property color content_colour: !enabled ? "#858277" : (hovered || on) ? "#eeece6" : "#b6b3a8"
    signal clicked()

    implicitWidth: Math.max(30, padding_start + 16 + (has_label ? 7 + caption.implicitWidth : 0) + padding_end)
    implicitHeight: 30
    width: implicitWidth
    height: 30
    radius: 6
    color: !enabled ? "transparent" : pressed ? "#2a2a25" : hovered ? "#22221e" : on ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    Icon {
        objectName: "icon"
        x: button.has_label ? button.padding_start : Math.round((button.width - 16) / 2)
        y: 7
        width: 16
        height: 16
        source: button.icon
        color: button.content_colour
        Accessible.role: Accessible.Graphic
    }

    Text {
        id: caption
        objectName: "label"
        textFormat: Text.PlainText
        visible: button.has_label
        x: button.padding_start + 16 + 7
        height: 30
        text: button.label
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 500
        color: button.content_colour
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        enabled: button.enabled
        hoverEnabled: true
        // A right press stops here too: on a mask row it must not open the row's menu.
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: mouse => { if (mouse.button === Qt.LeftButton) button.clicked() }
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
