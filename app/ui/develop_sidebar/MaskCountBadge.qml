import QtQuick
import Vantrel.Globals
import Vantrel.DevelopSidebar

// How many masks the photo has, on the Masks tab's top-right corner: 4 px past the tab's right
// edge and 2 px above its top, the number centred in a 14 px circle or a pill.
Rectangle {
    id: badge

    required property real tab_width
    property int count: 0

    x: tab_width - width + 4
    y: -2
    width: DevelopColumnRules.mask_badge_width(number.implicitWidth)
    height: 14
    radius: 7
    color: PlatformState.accent

    Text {
        id: number
        objectName: "badge_number"
        textFormat: Text.PlainText
        x: (badge.width - width) / 2
        y: (14 - height) / 2
        width: implicitWidth
        height: implicitHeight
        verticalAlignment: Text.AlignVCenter
        text: badge.count
        color: "#090a0a"
        font.pixelSize: 9
        font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
