import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The eyedropper beside the white-balance face: it switches the canvas white-balance picker, and
// stays lit while that picker is on.
Rectangle {
    id: root

    property bool active: false
    signal clicked()

    objectName: "picker_button"
    implicitWidth: 30
    implicitHeight: 30
    radius: 6
    color: touch.pressed ? "#2a2a25" : touch.containsMouse || active ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

    Icon {
        objectName: "icon"
        x: (root.width - 16) / 2
        y: 7
        width: 16
        height: 16
        source: "qrc:/vantrel/icons/pipette.svg"
        color: touch.containsMouse || root.active ? "#eeece6" : "#b6b3a8"
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    TooltipArea {
        anchors.fill: parent
        tooltip: "Pick the white balance (click something grey)"
        shortcut: WindowState.keys_pick_white_balance.key
        has_hover: touch.containsMouse
        pressed: touch.pressed
        anchor_width: root.width
        anchor_height: 30
    }
}
