import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Modal

// The card of the window's yes-or-no prompts, the file-changed dialog and the notice: a dimmed
// backdrop over the whole layer that swallows clicks and wheel turns, and a centred card with a
// heading, a message, the dialog's extra rows and a right-aligned row of buttons. No keys and no
// way to close of its own: the dialog goes when the flag that shows it is cleared.
Item {
    id: modal

    // The widest the card gets; it always leaves 24 px on each side of it.
    property real widest: 440
    property url icon
    // 0 accent, 1 warning, 2 danger.
    property int tone: 0
    property string title
    property string message
    // Rows between the message and the buttons, top to bottom (each at the rows' width), shown
    // while `extra_rows_shown` holds.
    default property alias extra_rows: extras.data
    property bool extra_rows_shown: false
    // The buttons, left to right, right-aligned 8 apart.
    property alias buttons: button_row.data
    // Items placed at the left end of the buttons' row (the notice's tick row).
    property alias row_start: start_slot.data

    readonly property real inner_width: geometry.inner_width
    readonly property real buttons_width: button_row.width
    readonly property real button_row_height: ModalRules.button_row_height(button_row.implicitHeight)
    readonly property var row_heights: {
        const rows = [heading.implicitHeight, message_text.implicitHeight]
        if (extra_rows_shown) rows.push(extras.implicitHeight)
        rows.push(button_row_height)
        return rows
    }
    readonly property var geometry: ModalRules.card(width, height, widest, row_heights)

    Rectangle {
        objectName: "backdrop"
        anchors.fill: parent
        color: "#a0000000"
        radius: KeymapState.window_radius
    }

    MouseArea {
        objectName: "backdrop_touch"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    // A soft black shadow round the card, no offset, fading out over about 30 px.
    Repeater {
        model: 6
        Rectangle {
            required property int index
            readonly property real spread: (index + 1) * 5
            x: card.x - spread
            y: card.y - spread
            width: card.width + 2 * spread
            height: card.height + 2 * spread
            radius: PlatformState.corner_radius + spread
            color: Qt.rgba(0, 0, 0, 0.5625 / 6 * (6 - index) / 3.5)
        }
    }

    Rectangle {
        id: card
        objectName: "card"
        x: modal.geometry.x
        y: modal.geometry.y
        width: modal.geometry.width
        height: modal.geometry.height
        color: "#1a1a17"
        border.width: 1
        border.color: "#3a3a33"
        radius: 12

        MouseArea {
            objectName: "card_touch"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
        }

        Column {
            x: 24
            y: 24
            width: modal.inner_width
            spacing: 16

            ModalHeading {
                id: heading
                width: modal.inner_width
                icon: modal.icon
                tone: modal.tone
                title: modal.title
            }

            Text {
                id: message_text
                objectName: "message"
                width: modal.inner_width
                text: modal.message
                color: "#b6b3a8"
                font.family: "Inter"
                font.pixelSize: 14
                lineHeight: 1.4
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: modal.message
            }

            Column {
                id: extras
                width: modal.inner_width
                spacing: 16
                visible: modal.extra_rows_shown
            }

            Item {
                objectName: "button_row"
                width: modal.inner_width
                height: modal.button_row_height

                Item {
                    id: start_slot
                    y: 8
                    width: parent.width
                    height: parent.height - 8
                }

                Row {
                    id: button_row
                    y: 8
                    anchors.right: parent.right
                    spacing: 8
                }
            }
        }
    }
}
