import QtQuick
import Vantrel.Globals

// The timing card's small pill buttons ("Pipeline", "Clear"); `on` shows a switch that is on.
Rectangle {
    id: button
    property string label: ""
    property bool on: false
    property real padding: 14
    readonly property bool hovered: area.containsMouse
    signal clicked()

    width: caption.implicitWidth + padding
    radius: height / 2
    color: on ? PlatformState.accent_soft : hovered ? "#22221e" : "#1a1a17"

    Text {
        id: caption
        objectName: "caption"
        textFormat: Text.PlainText
        x: (button.width - implicitWidth) / 2
        y: (button.height - implicitHeight) / 2
        text: button.label
        font.pixelSize: 10
        color: button.on ? PlatformState.accent : "#b6b3a8"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
