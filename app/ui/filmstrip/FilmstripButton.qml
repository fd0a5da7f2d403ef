import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// A previous/next chevron of the filmstrip: invisible and inert while there is no photo that way,
// but keeping its place.
Item {
    id: button

    property bool enabled_step: false
    property url icon
    // {keys, label} of the step's shortcut.
    property var hint: ({ keys: "", label: "" })
    signal clicked()

    width: 30
    height: 30
    opacity: enabled_step ? 1 : 0

    Rectangle {
        anchors.fill: parent
        radius: 6
        border.width: 0
        color: !button.enabled_step ? "transparent"
             : touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "transparent"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

        Icon {
            x: 7
            y: 7
            width: 16
            height: 16
            source: button.icon
            color: !button.enabled_step ? "#858277" : touch.containsMouse ? "#eeece6" : "#b6b3a8"
        }
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        enabled: button.enabled_step
        hoverEnabled: true
        cursorShape: button.enabled_step ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.clicked()
    }

    TooltipArea {
        width: button.width
        height: 30
        has_hover: touch.containsMouse
        pressed: touch.pressed
        tooltip: button.hint ? button.hint.label : ""
        shortcut: button.hint ? button.hint.keys : ""
    }
}
