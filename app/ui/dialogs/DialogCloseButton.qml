import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The 30 px close button of an in-window window: an x that lights up under the pointer, with the
// close shortcut in its tooltip.
Rectangle {
    id: close_button

    signal clicked()

    objectName: "close_button"
    width: 30
    height: 30
    radius: 6
    color: close_touch.pressed ? "#2a2a25" : close_touch.containsMouse ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
    Accessible.role: Accessible.Button
    Accessible.name: "Close"

    Icon {
        x: 7
        y: 7
        width: 16
        height: 16
        source: "qrc:/vantrel/icons/x.svg"
        color: close_touch.containsMouse ? "#eeece6" : "#b6b3a8"
    }
    MouseArea {
        id: close_touch
        objectName: "close_touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: close_button.clicked()
    }
    TooltipArea {
        width: close_button.width
        height: 30
        has_hover: close_touch.containsMouse
        pressed: close_touch.pressed
        tooltip: WindowState.close_dialog_shortcut.label
        shortcut: WindowState.close_dialog_shortcut.keys
    }
}
