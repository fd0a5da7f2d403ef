import QtQuick
import Vantrel.Globals
import Vantrel.Dialogs

// The modal card of every dialog, prompt and in-window window: a scrim over the whole window, a
// centred card with a soft shadow, and a padded column that stacks the dialog's rows (its
// children) at x 24, `content_width` wide, 16 px apart. The card is as tall as the column needs.
// Clicks and wheel turns on the scrim and on the card stop here; the frame does nothing with a
// scrim click but report it, so only windows that close on one handle `scrim_clicked`.
Item {
    id: frame

    // The largest width of the card; the card is min(width - 48, max_width) wide.
    property real max_width: 440
    // At 0 or more the card takes this height whatever its rows need (a window with its own
    // scrolling content).
    property real fixed_card_height: -1
    // The rows of the content column, top to bottom.
    default property alias rows: column.data
    // Free content of the card, above the column, placed by the dialog itself.
    property alias card_content: free.data
    signal scrim_clicked()

    // Widths first (the rows' heights follow from them), then the height the rows make.
    readonly property real card_width: DialogRules.card_width(frame.width, frame.max_width)
    readonly property real content_width: DialogRules.content_width(frame.width, frame.max_width)
    readonly property var column_layout: DialogRules.content_column(column.row_hints)
    readonly property real card_height: frame.fixed_card_height >= 0 ? frame.fixed_card_height
                                                                     : frame.column_layout.height
    readonly property var place: DialogRules.place_card(frame.width, frame.height, frame.max_width,
                                                        frame.card_height)
    readonly property alias card: card

    Rectangle {
        objectName: "scrim"
        anchors.fill: parent
        color: "#a0000000"
        radius: KeymapState.window_radius
    }

    MouseArea {
        id: scrim_touch
        objectName: "scrim_touch"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: frame.scrim_clicked()
        onWheel: (wheel) => { wheel.accepted = true }
    }

    CardShadow {
        objectName: "card_shadow"
        x: frame.place.x - blur
        y: frame.place.y - blur
        width: frame.place.width + 2 * blur
        height: frame.place.height + 2 * blur
        color: "#90000000"
        blur: 30
        radius: PlatformState.corner_radius
    }

    Rectangle {
        id: card
        objectName: "card"
        x: frame.place.x
        y: frame.place.y
        width: frame.place.width
        height: frame.place.height
        color: "#1a1a17"
        border.width: 1
        border.color: "#3a3a33"
        radius: 12

        // The content container: the card's own rounded shape, not clipping its content.
        Item {
            anchors.fill: parent
            clip: false

            MouseArea {
                objectName: "card_touch"
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                onWheel: (wheel) => { wheel.accepted = true }
            }

            Item {
                id: free
                anchors.fill: parent
            }

            Item {
                id: column
                objectName: "content_column"
                anchors.fill: parent

                // Each child's preferred height, read where the binding can watch it.
                readonly property var row_hints: {
                    const out = [];
                    for (let i = 0; i < column.children.length; ++i) {
                        const row = column.children[i];
                        out.push({ preferred: row.implicitHeight, visible: row.visible });
                    }
                    return out;
                }
            }
        }
    }

    function place_rows() {
        const placed = frame.column_layout.rows;
        for (let i = 0; i < column.children.length && i < placed.length; ++i) {
            const row = column.children[i];
            row.x = 24;
            row.width = frame.content_width;
            row.y = placed[i].position;
            row.height = placed[i].size;
        }
    }

    onColumn_layoutChanged: place_rows()
    onContent_widthChanged: place_rows()
    Component.onCompleted: place_rows()
}
