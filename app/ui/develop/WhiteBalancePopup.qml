import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop

// The white-balance list over the window, under the dropdown face. It belongs to the window's
// content item: a click outside the card closes it, a choice closes it too, and so does the end of
// the section that opened it.
Item {
    id: root

    // The card's place and width in the window.
    property real card_x: 0
    property real card_y: 0
    property real card_width: 200
    property Item section: null

    readonly property real list_height: SectionRules.white_balance_list_height(DevelopState.white_balance_entries.values)
    readonly property real card_height: SectionRules.white_balance_popup_height(DevelopState.white_balance_entries.values)

    objectName: "white_balance_popup"
    anchors.fill: parent
    z: 1000

    function close() { root.destroy() }
    function close_after_choice() {
        if (section) section.popup_closed(root)
        root.destroy()
    }

    // A press anywhere outside the card closes the popup and goes no further.
    MouseArea {
        objectName: "outside"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: root.close()
    }

    BoxShadow {
        colour: Qt.rgba(0, 0, 0, 0xa0 / 255)
        radius: 8
        blur: 24
        offset_y: 6
        x: card.x
        y: card.y
        width: card.width
        height: card.height
    }

    Rectangle {
        id: card
        objectName: "card"
        x: root.card_x
        y: root.card_y
        width: root.card_width
        height: root.card_height
        color: "#1a1a17"
        border.width: 1
        border.color: "#3a3a33"
        radius: 8
        clip: true

        // Swallows presses on the card's own padding.
        MouseArea { anchors.fill: parent }

        Flickable {
            id: flick
            objectName: "list"
            x: 4
            y: 4
            width: card.width - 8
            height: card.height - 8
            contentHeight: root.list_height
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            Column {
                width: flick.width
                Repeater {
                    model: DevelopState.white_balance_entries
                    WhiteBalanceRow {
                        width: flick.width
                        popup: root
                    }
                }
            }
        }

        OverlayScrollBar {
            flickable: flick
            x: flick.x
            y: flick.y
            width: flick.width
            height: flick.height
        }
    }
}
