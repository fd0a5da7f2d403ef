import QtQuick

// The pipeline diagram's down arrow between cards; its user gives it its width and y.
Text {
    height: 16
    text: "↓"
    font.pixelSize: 11
    color: "#858277"
    horizontalAlignment: Text.AlignHCenter
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
