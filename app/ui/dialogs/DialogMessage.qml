import QtQuick

// The body text of a prompt: 14 px secondary text that wraps at the row's width.
Text {
    textFormat: Text.PlainText
    color: "#b6b3a8"
    font.family: "Inter"
    font.pixelSize: 14
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
