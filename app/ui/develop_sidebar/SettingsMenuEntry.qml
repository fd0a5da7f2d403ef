import QtQuick
import Vantrel.Globals

// A row of the settings menu; the separator title draws a divider that cannot be chosen.
Item {
    id: entry

    property string title
    readonly property bool separator: title === "\ue001\u2e3a"
    signal activated()

    height: separator ? 9 : 28

    Rectangle {
        visible: entry.separator
        x: 8
        y: 4
        width: entry.width - 16
        height: 1
        color: "#3a3a33"
    }

    Rectangle {
        visible: !entry.separator
        anchors.fill: parent
        radius: 5
        color: touch.containsMouse && entry.enabled ? "#2a2a25" : "transparent"
    }

    Text {
        textFormat: Text.PlainText
        visible: !entry.separator
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        text: entry.title
        color: entry.enabled ? "#eeece6" : "#858277"
        font.pixelSize: PlatformState.size_regular
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        enabled: entry.enabled && !entry.separator
        onClicked: entry.activated()
    }
}
