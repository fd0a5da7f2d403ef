import QtQuick
import Vantrel.Globals

// The small outlined "Auto" button of the LIGHT head: as wide as its label plus 16, 20 high.
Rectangle {
    id: root

    signal clicked()

    objectName: "auto_button"
    implicitWidth: label.implicitWidth + 16
    implicitHeight: 20
    width: implicitWidth
    height: 20
    radius: 6
    border.width: 1
    // #3a3a33 with its value raised by 30 % while hovered.
    border.color: touch.containsMouse ? "#4b4b42" : "#3a3a33"
    color: touch.pressed ? "#2a2a25" : touch.containsMouse ? "#22221e" : "transparent"
    Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
    Behavior on border.color { ColorAnimation { duration: PlatformState.duration_short } }

    Text {
        id: label
        objectName: "label"
        x: (root.width - width) / 2
        y: (20 - height) / 2
        text: "Auto"
        font.family: "Inter"
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: touch.containsMouse ? "#eeece6" : "#b6b3a8"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
