import QtQuick
import Vantrel.Globals

// One state word of a stage in its states card: four words have their own look, any other
// text a neutral one.
Rectangle {
    id: badge
    property string state_word: ""
    property int state_index: 0

    width: word.implicitWidth + 8
    height: 15
    radius: 3
    color: state_word === "IDLE" || state_word === "NOT BUILT" ? "#1a1a17"
        : state_word === "DISPLAY" ? PlatformState.accent_soft
        : "#22221e"

    Text {
        id: word
        objectName: "badge_text"
        textFormat: Text.PlainText
        x: (badge.width - width) / 2
        y: (15 - height) / 2
        text: badge.state_word
        font.pixelSize: 9
        font.weight: 600
        font.letterSpacing: 0.5
        color: badge.state_word === "IDLE" || badge.state_word === "NOT BUILT" ? "#858277"
            : badge.state_word === "DISPLAY" ? PlatformState.accent
            : badge.state_word === "ANALYSIS" ? PlatformState.blue
            : "#b6b3a8"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
