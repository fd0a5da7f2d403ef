import QtQuick
import Vantrel.Dialogs
import Vantrel.Modal

// The dialog card as the yes-or-no prompts, the file-changed dialog and the notice use it: the
// title, the message, an optional extra row and a right-aligned row of buttons. The scrim takes
// every click and wheel turn and answers nothing; no keys. The dialog goes when the flag that
// shows it is cleared.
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
        objectName: "heading"
        title: modal.title
        icon: modal.icon
        tone: modal.tone
    }

    DialogMessage {
        objectName: "message"
        text: modal.message
        // Messages quote names, paths and bytes: the typeface's contextual forms would turn the
        // "x" of "0x6e" or "4000x3000" into a multiplication sign.
        font.preferShaping: false
    }

    Item {
        id: extra
        objectName: "extra_row"
        visible: modal.extra_row_shown
        implicitHeight: modal.extra_row_height
    }

    Item {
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
