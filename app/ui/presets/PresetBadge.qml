import QtQuick
import Vantrel.Globals

// A short bold tag on a faint accent pill, 16 px high, as wide as its text plus 5 px on each
// side; an empty text takes no room and draws nothing.
Rectangle {
    id: badge

    property string text: ""

    readonly property color accent: PlatformState.accent

    width: text === "" ? 0 : label.implicitWidth + 10
    height: 16
    implicitWidth: width
    implicitHeight: 16
    radius: 4
    // The accent with its alpha at 0.18 (46 of 255).
    color: text === "" ? "transparent" : Qt.rgba(accent.r, accent.g, accent.b, 46 / 255)

    Text {
        id: label
        objectName: "badge_text"
        textFormat: Text.PlainText
        x: (badge.width - width) / 2
        y: (16 - height) / 2
        text: badge.text
        color: PlatformState.accent_hover
        font.pixelSize: 10
        font.weight: Font.Bold
        font.letterSpacing: 0.5
        wrapMode: Text.NoWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
