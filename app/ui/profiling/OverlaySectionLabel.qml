import QtQuick

// A grey caption of the profiling overlay.
Text {
    textFormat: Text.PlainText
    font.pixelSize: 10
    font.weight: 600
    font.letterSpacing: 0.8
    color: "#858277"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
