import QtQuick

// The overlay's narrow monospaced value column: values line up on their last digit.
Text {
    textFormat: Text.PlainText
    width: 44
    font.family: "DejaVu Sans Mono"
    font.pixelSize: 10
    horizontalAlignment: Text.AlignRight
    color: "#ffffff"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
