import QtQuick
import Vantrel.Globals

// A 30 px row with a small on/off switch and its label; a click anywhere on the row flips it.
// It reports the new state and keeps none of its own: the owner writes `checked` back.
Item {
    id: row

    property string text
    property bool checked: false
    signal toggled(bool on)

    implicitHeight: 30
    height: 30

    Rectangle {
        objectName: "track"
        y: 6
        width: 32
        height: 18
        radius: 9
        color: row.checked ? PlatformState.accent : "#2a2a25"
        border.width: row.checked ? 0 : 1
        border.color: "#3a3a33"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

        Rectangle {
            x: row.checked ? 16 : 2
            y: 2
            width: 14
            height: 14
            radius: 7
            color: row.checked ? "#0a0a09" : "#b6b3a8"
            Behavior on x { NumberAnimation { duration: PlatformState.duration_short } }
        }
    }

    Text {
        textFormat: Text.PlainText
        x: 44
        width: row.width - 44
        height: 30
        text: row.text
        color: "#b6b3a8"
        font.family: "Inter"
        font.pixelSize: 12
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: row.text
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.toggled(!row.checked)
    }
}
