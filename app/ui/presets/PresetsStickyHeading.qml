import QtQuick

// The bar over the top of the scrolled presets list naming the group of the rows under it, in
// the card's colour so the rows beneath stay hidden. A long name is cut by the card, not elided.
Rectangle {
    id: heading

    property string text: ""

    height: 30
    color: "#1a1a17"

    Rectangle {
        y: 29
        width: heading.width
        height: 1
        color: "#292924"
    }

    Text {
        objectName: "heading_text"
        textFormat: Text.PlainText
        x: 10
        width: implicitWidth
        height: 30
        text: heading.text
        color: "#858277"
        font.pixelSize: 10
        font.weight: Font.Bold
        font.letterSpacing: 1
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
