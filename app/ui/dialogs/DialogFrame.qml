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
    readonly property real card_height: frame.fixed_card_height >= 0 ? frame.fixed_card_height
                                                                     : frame.column_height
    // Written by place_rows(): the column's preferred height.
    property real column_height: 48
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
            }
        }
    }

    // The rows are placed imperatively: a row's height follows from the width it is given, so a
    // binding over the rows' heights would see them change while it reads them.
    property var watched_rows: []
    property bool placing: false
    property bool place_again: false

    function unwatch_rows() {
        for (const row of frame.watched_rows) {
            if (!row) continue
            row.implicitHeightChanged.disconnect(frame.place_rows)
            row.visibleChanged.disconnect(frame.place_rows)
        }
        frame.watched_rows = []
    }

    function watch_rows() {
        frame.unwatch_rows()
        const rows = [];
        for (let i = 0; i < column.children.length; ++i) {
            const row = column.children[i];
            row.implicitHeightChanged.connect(frame.place_rows)
            row.visibleChanged.connect(frame.place_rows)
            rows.push(row)
        }
        frame.watched_rows = rows
        frame.place_rows()
    }

    function place_rows() {
        if (frame.placing) {
            frame.place_again = true
            return
        }
        frame.placing = true
        let rounds = 0
        do {
            frame.place_again = false
            const rows = column.children;
            for (let i = 0; i < rows.length; ++i) {
                rows[i].x = 24
                rows[i].width = frame.content_width
            }
            const hints = [];
            for (let i = 0; i < rows.length; ++i) hints.push({ preferred: rows[i].implicitHeight, visible: rows[i].visible })
            const layout = DialogRules.content_column(hints)
            for (let i = 0; i < rows.length && i < layout.rows.length; ++i) {
                rows[i].y = layout.rows[i].position
                rows[i].height = layout.rows[i].size
            }
            frame.column_height = layout.height
        } while (frame.place_again && ++rounds < 4)
        frame.placing = false
    }

    Connections {
        target: column
        function onChildrenChanged() { frame.watch_rows() }
    }
    onContent_widthChanged: place_rows()
    Component.onCompleted: watch_rows()
    Component.onDestruction: unwatch_rows()
}
