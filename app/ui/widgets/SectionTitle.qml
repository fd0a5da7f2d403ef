import QtQuick

// The small bold heading over a group of controls. Its user sets the text and the geometry; the
// typography is fixed here.
Text {
    objectName: "section_title"
    textFormat: Text.PlainText
    font.family: "Inter"
    font.pixelSize: 11
    font.weight: 700
    font.letterSpacing: 1
    color: "#b6b3a8"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
