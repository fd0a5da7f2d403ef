import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs

// One row of a tick list: the tick box, the group's name and a short note. A group without
// adjustments to take over is dimmed and noted "not edited". The row only reports a click; its
// tick changes when the list's owner rewrites the entry.
Item {
    id: item

    // {name, detail, holds, chosen}: the group's name, an optional note, whether the group holds
    // adjustments, whether it is ticked.
    property var entry: ({})
    signal toggled()

    readonly property bool ticked: entry.chosen === true
    readonly property bool edited: entry.holds === true
    readonly property string note_text: entry.detail ? entry.detail : (edited ? "" : "not edited")
    readonly property var cells: DialogRules.check_row(width, label.implicitWidth, note.implicitWidth)

    implicitWidth: DialogRules.check_row_min_width(label.implicitWidth, note.implicitWidth)
    implicitHeight: 30
    height: 30
    Accessible.role: Accessible.CheckBox
    Accessible.name: entry.name !== undefined ? entry.name : ""
    Accessible.checked: ticked

    Rectangle {
        objectName: "row_background"
        anchors.fill: parent
        radius: 6
        color: touch.containsMouse ? "#22221e" : "transparent"
        Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }
    }

    Rectangle {
        objectName: "tick_box"
        x: item.cells[0].position
        y: (item.height - 16) / 2
        width: 16
        height: 16
        radius: 4
        color: item.ticked ? PlatformState.accent : "transparent"
        border.width: item.ticked ? 0 : 1.5
        border.color: "#3a3a33"

        Loader {
            objectName: "tick_mark"
            active: item.ticked
            x: 2
            y: 2
            sourceComponent: Icon {
                width: 12
                height: 12
                source: "qrc:/vantrel/icons/check.svg"
                color: "#0a0a09"
            }
        }
    }

    Text {
        id: label
        objectName: "label"
        textFormat: Text.PlainText
        x: item.cells[1].position
        width: item.cells[1].size
        y: 0
        height: item.height
        text: item.entry.name !== undefined ? item.entry.name : ""
        color: item.edited ? "#eeece6" : "#b6b3a8"
        font.family: "Inter"
        font.pixelSize: 12
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }

    Text {
        id: note
        objectName: "note"
        textFormat: Text.PlainText
        x: item.cells[2].position
        width: item.cells[2].size
        y: 0
        height: item.height
        text: item.note_text
        color: "#858277"
        font.family: "Inter"
        font.pixelSize: 10
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    MouseArea {
        id: touch
        objectName: "row_touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: item.toggled()
    }
}
