import QtQuick
import Vantrel.Titlebar
import Vantrel.Widgets

// One button of the rating strip: a tinted 13 px glyph in an 18 × 22 cell.
Item {
    id: root
    property url icon
    property color icon_color
    property string tooltip
    property string shortcut
    readonly property bool has_hover: touch.containsMouse
    signal clicked()

    width: 18
    height: 22

    Icon {
        x: 2.5
        y: 4.5
        width: 13
        height: 13
        source: root.icon
        color: root.icon_color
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
        anchor_width: 18
        anchor_height: 22
    }
}
