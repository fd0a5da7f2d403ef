import QtQuick
import Vantrel.Globals
import Vantrel.Widgets

// A dialog card's heading: a tinted badge with the icon (only while there is one) above the
// title, 14 px apart.
Column {
    id: heading

    property url icon
    property int tone: 0
    property string title

    readonly property color tone_color: tone === 1 ? PlatformState.orange
                                      : tone === 2 ? PlatformState.red
                                      : PlatformState.accent
    readonly property bool has_icon: icon.toString() !== ""

    spacing: 14

    Rectangle {
        objectName: "badge"
        visible: heading.has_icon
        width: 40
        height: 40
        radius: 10
        color: Qt.rgba(heading.tone_color.r, heading.tone_color.g, heading.tone_color.b, 0.16)

        Icon {
            objectName: "badge_icon"
            x: 9
            y: 9
            width: 22
            height: 22
            source: heading.icon
            color: heading.tone_color
        }
    }

    Text {
        objectName: "title"
        width: heading.width
        text: heading.title
        color: "#eeece6"
        font.family: "Inter"
        font.pixelSize: 18
        font.weight: 600
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: heading.title
    }
}
