import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The footer's last button: the open-folder icon alone, with its tooltip. It has no disabled
// state.
Rectangle {
    id: button

    signal clicked()

    height: 30
    radius: 6
    color: touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "#00000000"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

    Icon {
        objectName: "folder_icon"
        x: (button.width - 16) / 2
        y: 7
        width: 16
        height: 16
        source: "qrc:/vantrel/icons/folder-open.svg"
        color: touch.containsMouse ? "#eeece6" : "#b6b3a8"
        Accessible.role: Accessible.Graphic
    }

    MouseArea {
        id: touch
        objectName: "folder_touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    TooltipArea {
        objectName: "folder_tooltip"
        anchors.fill: parent
        tooltip: "Show the presets folder"
        anchor_width: button.width
        anchor_height: 30
        has_hover: touch.containsMouse
        pressed: touch.pressed
    }
}
