import QtQuick
import Vantrel.Widgets
import Vantrel.Dialogs
import Vantrel.Modal

// The dialog card as the yes-or-no prompts, the file-changed dialog and the notice use it: the
// title, the message, an optional extra row and a right-aligned row of buttons. The card never
// grows past the window's top and bottom margins: a longer message scrolls (with the wheel over
// it, or its scroll bar), so the title and the buttons stay in view. The scrim takes every click
// and wheel turn and answers nothing; no keys. The dialog goes when the flag that shows it is
// cleared.
DialogFrame {
    id: modal

    property url icon
    // 0 accent, 1 warning, 2 danger.
    property int tone: 0
    property string title
    property string message
    // One row between the message and the buttons, `extra_row_height` high at the rows' width,
    // shown while `extra_row_shown` holds.
    property alias extra_row: extra.data
    property real extra_row_height: 0
    property bool extra_row_shown: false
    // The buttons, left to right, right-aligned 8 apart; hidden ones take no room.
    property alias buttons: button_row.data
    // Items placed at the left end of the buttons' row (the notice's tick row).
    property alias row_start: start_slot.data

    readonly property real buttons_width: button_row.width

    DialogTitle {
        id: heading
        objectName: "heading"
        title: modal.title
        icon: modal.icon
        tone: modal.tone
    }

    Item {
        id: message_row
        objectName: "message_row"
        implicitHeight: DialogRules.message_height(modal.height, [
            { preferred: heading.implicitHeight },
            { preferred: message_text.implicitHeight },
            { preferred: modal.extra_row_height, visible: modal.extra_row_shown },
            { preferred: buttons_row.implicitHeight }], 1)
        readonly property bool scrolls: message_text.implicitHeight > height + 0.5

        Flickable {
            id: message_view
            objectName: "message_view"
            anchors.fill: parent
            clip: message_row.scrolls
            interactive: message_row.scrolls
            contentWidth: width
            contentHeight: message_text.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick

            DialogMessage {
                id: message_text
                objectName: "message"
                width: message_view.width
                text: modal.message
                // Messages quote names, paths and bytes: the typeface's contextual forms would turn the
                // "x" of "0x6e" or "4000x3000" into a multiplication sign.
                font.preferShaping: false
            }
        }

        OverlayScrollBar {
            id: message_bar
            objectName: "message_scroll_bar"
            flickable: message_view
            x: 0
            width: message_row.width + 12
            height: message_row.height
            visible: message_row.scrolls
        }
    }

    Item {
        id: extra
        objectName: "extra_row"
        visible: modal.extra_row_shown
        implicitHeight: modal.extra_row_height
    }

    Item {
        id: buttons_row
        objectName: "button_row"
        implicitHeight: DialogRules.button_row_height([button_row.implicitHeight], 8)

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
