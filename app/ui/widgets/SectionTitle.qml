import QtQuick

// The small bold heading over a group of controls or locations. The typography is fixed here;
// users set only the text and the geometry.
Text {
    font.pixelSize: 11
    font.weight: 700
    font.letterSpacing: 1
    color: "#b6b3a8"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
