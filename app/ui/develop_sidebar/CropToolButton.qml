import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// A 30 px tool button of the crop panel: an optional 16 px icon, an optional label, a hover and
// press background that eases between its colours, and a tooltip. The panel places the icon and
// the label in the cells its layout gives them.
Rectangle {
    id: button

    property url icon: ""
    property real icon_x: 7
    property string label: ""
    property real label_x: 0
    property real label_width: 0
    // Keeps the background lit without hover (the lock button while the aspect is locked).
    property bool lit: false
    property string tooltip: ""
    property string shortcut: ""
    // The label's own width, for the panel's layout.
    readonly property real label_implicit_width: label_slot.item ? label_slot.item.implicitWidth : 0
    readonly property alias hovered: touch.containsMouse
    readonly property alias pressed: touch.pressed
    signal clicked()

    height: 30
    radius: 6
    color: touch.pressed ? "#2a2a25" : touch.containsMouse || lit ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    Loader {
        objectName: "icon_slot"
        active: button.icon.toString() !== ""
        x: button.icon_x
        y: 7
        width: 16
        height: 16
        sourceComponent: Icon {
            objectName: "icon"
            source: button.icon
            color: touch.containsMouse ? "#eeece6" : "#b6b3a8"
        }
    }

    Loader {
        id: label_slot
        objectName: "label_slot"
        active: button.label !== ""
        x: button.label_x
        width: button.label_width
        height: 30
        sourceComponent: Text {
            objectName: "label"
            textFormat: Text.PlainText
            text: button.label
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: 500
            color: touch.containsMouse ? "#eeece6" : "#b6b3a8"
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    TooltipArea {
        objectName: "tooltip_area"
        anchors.fill: parent
        tooltip: button.tooltip
        shortcut: button.shortcut
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: button.width
        anchor_height: 30
    }
}
