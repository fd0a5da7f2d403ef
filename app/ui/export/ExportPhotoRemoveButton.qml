import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The round button on a hovered export tile that leaves its photo out of the export.
Rectangle {
    id: root

    signal clicked()

    width: 26
    height: 26
    radius: 13
    color: "#ed171715"

    Rectangle {
        objectName: "hover_layer"
        width: 26
        height: 26
        radius: 6
        color: touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "#0022221e"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short; easing.type: Easing.Linear } }

        Icon {
            objectName: "icon"
            x: 5
            y: 5
            width: 16
            height: 16
            visible: loaded
            source: "qrc:/vantrel/icons/x.svg"
            color: touch.containsMouse ? "#eeece6" : "#b6b3a8"
        }

        MouseArea {
            id: touch
            objectName: "touch"
            width: 26
            height: 26
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.clicked()
        }

        TooltipArea {
            width: 26
            height: 26
            tooltip: "Leave out of this export"
            has_hover: touch.containsMouse
            pressed: touch.pressed
            anchor_width: 26
            anchor_height: 26
        }
    }
}
