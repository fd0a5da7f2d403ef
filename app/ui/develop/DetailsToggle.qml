import QtQuick
import Vantrel.Widgets

// The row under a section's slider that opens its finer sliders: a chevron and a label, 22 px
// high, the whole row clickable. It only flips `expanded`; the section creates the sliders below
// it while that holds. Nothing outside the row remembers it: a section made anew starts closed.
Item {
    id: root

    property string label: ""
    property bool expanded: false

    readonly property color tint: touch.containsMouse ? "#eeece6" : "#858277"

    implicitWidth: label_text.implicitWidth + 16
    implicitHeight: 22
    height: 22

    Icon {
        objectName: "chevron"
        x: 0
        y: 5
        width: 12
        height: 12
        source: root.expanded ? "qrc:/vantrel/icons/chevron-down.svg" : "qrc:/vantrel/icons/chevron-right.svg"
        color: root.tint
    }

    Text {
        id: label_text
        objectName: "label"
        textFormat: Text.PlainText
        x: 16
        width: Math.max(root.width - 16, 0)
        height: 22
        text: root.label
        font.family: "Inter"
        font.pixelSize: 11
        color: root.tint
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: root.label
    }

    MouseArea {
        id: touch
        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.expanded = !root.expanded
    }
}
