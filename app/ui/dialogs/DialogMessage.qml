import QtQuick

// The body text of a prompt: 14 px secondary text that wraps at the row's width, within a word
// where one word (a long path) is wider than the row.
Text {
    textFormat: Text.PlainText
    color: "#b6b3a8"
    font.family: "Inter"
    font.pixelSize: 14
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
