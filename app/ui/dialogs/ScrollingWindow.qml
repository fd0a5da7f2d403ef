import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Dialogs

// The in-window window of the File Info and licences windows: a scrim that closes it, a card of
// at most `max_width` × 660 px with a header row ending in a close button, an optional line of
// introduction, and a scrolling list of rows with the floating scroll bar. It has no keys of its
// own: the window's shortcut and Escape close it through its flag.
DialogFrame {
    id: win

    property real layer_width
    property real layer_height
    // The header's content left of the close button (icon, title), placed by the window.
    property alias header: header_content.data
    // The header row's height: 30 px unless the title's line is taller.
    property real header_height: 30
    // Shown between the header and the list when not empty.
    property string introduction: ""
    // The list: one delegate per model row, stacked `list_width - 6` wide.
    property var row_model: []
    property Component row_delegate: null
    readonly property real header_width: card_width - 30
    readonly property real list_width: card_width - 30
    readonly property alias list: list_view

    signal close()

    width: layer_width
    height: layer_height
    fixed_card_height: Math.min(layer_height - 72, 660)
    onScrim_clicked: win.close()

    card_content: [
        Item {
            id: header_row
            objectName: "header_row"
            x: 18
            y: 18
            width: win.header_width
            height: win.header_height

            Item {
                id: header_content
                objectName: "header_content"
                width: header_row.width - 6 - 30 - 10
                height: header_row.height
            }

            DialogCloseButton {
                x: header_row.width - 6 - 30
                y: (header_row.height - 30) / 2
                onClicked: win.close()
            }
        },

        Text {
            id: introduction_text
            objectName: "introduction"
            textFormat: Text.PlainText
            visible: win.introduction !== ""
            x: 18
            y: 18 + win.header_height + 10
            width: win.card_width - 30
            text: win.introduction
            wrapMode: Text.WordWrap
            font.family: "Inter"
            font.pixelSize: 12
            color: "#858277"
            Accessible.role: Accessible.StaticText
            Accessible.name: win.introduction
        },

        Flickable {
            id: list_view
            objectName: "list"
            x: 18
            y: introduction_text.visible ? introduction_text.y + introduction_text.height + 10
                                         : 18 + win.header_height + 10
            width: win.list_width
            height: Math.max(0, win.card_height - 18 - y)
            clip: true
            contentWidth: width
            contentHeight: list_column.height
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick

            Column {
                id: list_column
                objectName: "list_column"
                x: 3
                width: list_view.width - 6

                Repeater {
                    model: win.row_model
                    delegate: win.row_delegate
                }
            }
        },

        OverlayScrollBar {
            objectName: "scroll_bar"
            flickable: list_view
            x: list_view.x
            y: list_view.y
            width: list_view.width
            height: list_view.height
        }
    ]
}
