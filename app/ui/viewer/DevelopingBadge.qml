import QtQuick
import Vantrel.Widgets

// Shown while a photo opens with its preview on screen: a spinner and the file's name.
OverlayPill {
    id: badge
    property real free_width: 0
    property string opening_name: ""
    shadow_blur: 0
    shadow_colour: "transparent"
    // Not limited by the free width: a long name overflows both sides alike.
    width: label.implicitWidth + 48
    x: (free_width - width) / 2

    Spinner {
        objectName: "badge_spinner"
        x: 12
        y: 9
        width: 16
        height: 16
    }
    Text {
        id: label
        objectName: "badge_text"
        textFormat: Text.PlainText
        x: 36
        height: 34
        verticalAlignment: Text.AlignVCenter
        text: "Developing " + badge.opening_name
        font.pixelSize: 12
        color: "#eeece6"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
