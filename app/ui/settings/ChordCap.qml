import QtQuick

// A key combination in a small rounded box, 24 px high and 3 px down in its 30 px line, 7 px of
// room on each side of the text.
Item {
    id: root

    property string text

    implicitWidth: label.implicitWidth + 14
    implicitHeight: 30

    Rectangle {
        objectName: "cap"
        y: 3
        width: root.width
        height: 24
        color: "#1a1a17"
        border.width: 1
        border.color: "#3a3a33"
        radius: 6

        Text {
            id: label
            x: (parent.width - width) / 2
            y: (24 - height) / 2
            width: implicitWidth
            height: implicitHeight
            text: root.text
            textFormat: Text.PlainText
            color: "#eeece6"
            font.family: "Inter"
            font.pixelSize: 12
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
