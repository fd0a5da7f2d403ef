import QtQuick
import Vantrel.Globals

// A small clickable word in the accent colour, lighter under the pointer. Every click reports.
Text {
    id: link
    textFormat: Text.PlainText

    signal clicked()

    color: touch.containsMouse ? PlatformState.accent_hover : PlatformState.accent
    font.family: "Inter"
    font.pixelSize: 11
    font.weight: 600
    Accessible.role: Accessible.Link
    Accessible.name: text

    MouseArea {
        id: touch
        x: 0
        y: 0
        width: link.width
        height: link.height
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: link.clicked()
    }
}
