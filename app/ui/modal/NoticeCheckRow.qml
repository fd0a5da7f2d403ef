import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// The notice's "Don't show again" tick: a 16 px box and its label, 24 high. A click anywhere on
// the row flips `ticked` and then reports it.
Item {
    id: row

    property string text
    property bool ticked: false
    signal toggled()

    readonly property real preferred_width: label.implicitWidth + 24

    implicitWidth: preferred_width
    implicitHeight: 24
    height: 24

    Rectangle {
        objectName: "box"
        y: 4
        width: 16
        height: 16
        radius: 4
        border.color: "#3a3a33"
        border.width: row.ticked ? 0 : 1
        color: row.ticked ? PlatformState.accent : "transparent"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

        Icon {
            objectName: "check"
            visible: row.ticked
            x: 2
            y: 2
            width: 12
            height: 12
            source: "qrc:/vantrel/icons/check.svg"
            color: "#000000"
        }
    }

    Text {
        id: label
        textFormat: Text.PlainText
        x: 24
        width: Math.max(0, row.width - 24)
        height: 24
        text: row.text
        color: "#b6b3a8"
        font.family: "Inter"
        font.pixelSize: 12
        verticalAlignment: Text.AlignVCenter
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            row.ticked = !row.ticked
            row.toggled()
        }
    }
}
