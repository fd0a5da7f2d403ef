import QtQuick

// A small upper-case caption over its value, as the card panel lists the card's facts. Its line
// gives it a width: at least the caption's (never cut), at best the wider of the two texts; a
// value wider than that ends in an ellipsis.
Column {
    id: root
    property string caption
    property string value_text
    // Whether its line gives it a place; an absent fact is hidden and takes no room.
    property bool present: true
    visible: present
    readonly property real min_width: caption_text.implicitWidth
    readonly property real preferred_width: Math.max(caption_text.implicitWidth, value.implicitWidth)
    spacing: 3
    width: preferred_width

    Text {
        id: caption_text
        textFormat: Text.PlainText
        width: root.width
        text: root.caption
        color: "#858277"
        font.pixelSize: 10
        font.weight: Font.Bold
        font.letterSpacing: 0.8
    }
    Text {
        id: value
        objectName: "fact_value"
        textFormat: Text.PlainText
        width: root.width
        text: root.value_text
        color: "#eeece6"
        font.pixelSize: 12
        elide: Text.ElideRight
    }
}
