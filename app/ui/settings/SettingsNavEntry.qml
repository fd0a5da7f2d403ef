import QtQuick
import Vantrel.Globals

// One page of the settings window's page list: a 30 px text row, lit under the pointer and tinted
// with the accent while its page is shown.
Rectangle {
    id: entry

    property string label: ""
    property bool selected: false
    signal clicked()

    readonly property color accent: PlatformState.accent
    readonly property alias hovered: touch.containsMouse

    implicitHeight: 30
    height: 30
    radius: 6
    color: touch.containsMouse ? "#22221e"
         : entry.selected ? Qt.rgba(entry.accent.r, entry.accent.g, entry.accent.b, 0.16) : "transparent"
    Accessible.role: Accessible.PageTab
    Accessible.name: entry.label
    Accessible.selected: entry.selected

    Text {
        objectName: "label"
        textFormat: Text.PlainText
        x: 10
        width: Math.max(entry.width - 20, 0)
        height: 30
        text: entry.label
        font.family: "Inter"
        font.pixelSize: 14
        font.weight: entry.selected ? Font.DemiBold : Font.Normal
        color: entry.selected ? "#eeece6" : "#b6b3a8"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.clicked()
    }
}
