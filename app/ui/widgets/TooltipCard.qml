import QtQuick
import Vantrel.Widgets
import Vantrel.Globals

// The window's one tooltip card, drawn from TooltipState: the text and, while a shortcut is
// given, a key cap with it; centred under its control, kept 8 px inside the window and flipped
// above the control near the window's bottom. Its host creates it while TooltipState.visible
// is true and gives it the window's size.
Item {
    id: card

    property real window_width
    property real window_height

    readonly property bool has_key_cap: TooltipState.shortcut !== ""
    readonly property var size: WidgetRules.tooltip_card_size(label.implicitWidth, label.implicitHeight,
                                                              key_cap.item ? key_cap.item.implicitWidth : 0,
                                                              has_key_cap && key_cap.item !== null)
    readonly property var place: WidgetRules.place_tooltip_card(TooltipState.x, TooltipState.y,
                                                                TooltipState.anchor_width, TooltipState.anchor_height,
                                                                size.width, size.height, window_width, window_height)

    x: place.x
    y: place.y
    width: size.width
    height: size.height

    // A soft shadow: black at alpha 0x80 fading out over a few pixels, 3 px lower.
    Repeater {
        model: 4
        Rectangle {
            required property int index
            x: -index * 2
            y: 3 - index * 2
            width: card.width + index * 4
            height: card.height + index * 4
            radius: 6 + index * 2
            color: Qt.rgba(0, 0, 0, 0.5 / (index + 2))
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#1a1a17"
        border.width: 1
        border.color: "#3a3a33"
        radius: 6
    }

    Text {
        id: label
        textFormat: Text.PlainText
        x: 9
        y: 5
        height: card.height - 10
        text: TooltipState.text
        color: "#eeece6"
        font.family: "Inter"
        font.pixelSize: 11
        verticalAlignment: Text.AlignVCenter
        Accessible.name: TooltipState.text
    }

    Loader {
        id: key_cap
        active: card.has_key_cap
        x: 9 + label.implicitWidth + 8
        y: 5
        sourceComponent: KeyCap {
            key: TooltipState.shortcut
            height: 20
        }
    }
}
