import QtQuick

// The full text of one licence under its open entry: a dark card around the wrapped text, as
// tall as the text needs; the licences window scrolls it with the rest of the list.
Rectangle {
    id: panel

    property string text: ""

    color: "#10100e"
    radius: 6
    border.width: 0
    implicitHeight: body.implicitHeight + 20
    height: implicitHeight

    Text {
        id: body
        objectName: "licence_text"
        textFormat: Text.PlainText
        x: 10
        y: 10
        width: Math.max(0, panel.width - 20)
        text: panel.text
        wrapMode: Text.Wrap
        font.family: "Inter"
        font.pixelSize: 11
        color: "#b6b3a8"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
