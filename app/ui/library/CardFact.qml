import QtQuick

// A small upper-case caption over its value, as the card panel lists the card's facts.
Column {
    id: root
    property string caption
    property string value_text
    spacing: 3
    width: Math.max(caption_text.implicitWidth, value.implicitWidth)

    Text {
        id: caption_text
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
        width: root.width
        text: root.value_text
        color: "#eeece6"
        font.pixelSize: 12
        elide: Text.ElideRight
    }
}
