import QtQuick
import Vantrel.Globals
import Vantrel.Settings

// Our own badge for the toolkit the window is made with (the toolkit brings none): its name and
// the version this copy runs on, on a 280 px card; a click opens the toolkit's web page while
// links can be opened.
Item {
    id: badge

    readonly property real min_height: 52

    implicitWidth: 280
    implicitHeight: min_height

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: touch.containsMouse && SettingsState.can_open_links ? "#22221e" : "#1a1a17"
        border.width: 1
        border.color: "#3a3a33"
    }

    Column {
        x: 14
        y: (badge.height - height) / 2
        width: badge.width - 28
        spacing: 2

        Text {
            objectName: "toolkit_name"
            textFormat: Text.PlainText
            text: "Made with " + AboutFacts.toolkit_name
            color: "#eeece6"
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            objectName: "toolkit_version"
            textFormat: Text.PlainText
            text: AboutFacts.toolkit_version
            color: "#858277"
            font.family: "Inter"
            font.pixelSize: 11
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: SettingsState.can_open_links
        hoverEnabled: true
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: SettingsState.open_link(AboutFacts.toolkit_address)
    }
}
