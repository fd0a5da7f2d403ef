import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// One stage or step of the pipeline: its title, a "runs"/"skipped" badge, a monospaced value,
// an optional note and numbered rows. It shows only its record; a record it cannot read counts
// as the default one. Its user fixes the width and may fix the height: the header, the note and
// the rows stack as a group box (6 px padding above and below, 1 px apart, packed from the top),
// so a card held lower than its content shortens its lines instead of spilling out.
Item {
    id: card
    property var stage: ({})
    property real card_width: 196
    // Below 0: the card's own preferred height.
    property real fixed_height: -1

    readonly property var record: stage ? stage : ({})
    readonly property int run_state: record.run_state || 0
    readonly property int highlight: record.highlight || 0
    readonly property int emphasis: record.emphasis || 0
    readonly property bool value_accent: !!record.value_accent
    readonly property string value_text: record.value || ""
    readonly property string note_text: record.note || ""
    readonly property var rows: record.rows || []
    readonly property real inner_width: card_width - 12
    property var row_heights: []
    readonly property real header_height: Math.max(card_title.implicitHeight,
        card_badge.item ? card_badge.item.implicitHeight : 0, card_value.item ? card_value.item.implicitHeight : 0)
    readonly property real preferred_height: PipelineRules.card_height(header_height,
        card_note.item ? card_note.item.implicitHeight : -1, row_heights)
    // The group box's cells down the card: the header, the note while there is one, every row (a
    // row not made yet holds its place with no height); a line gives way down to nothing.
    readonly property var cells: {
        const out = [{ min: 0, preferred: header_height }]
        if (card_note.item) out.push({ min: 0, preferred: card_note.item.implicitHeight })
        for (let i = 0; i < rows.length; ++i) out.push({ min: 0, preferred: row_heights[i] || 0 })
        return out
    }
    readonly property var placed: PipelineRules.group_column(cells, height)
    readonly property int first_row_cell: card_note.item ? 2 : 1
    // What the card asks for across: its widest line and the 6 px padding either side.
    readonly property var width_hints: PipelineRules.group_width([
        { min: 0, preferred: card_title.implicitWidth + (card_badge.item ? card_badge.item.implicitWidth + 4 : 0)
                             + (card_value.item ? card_value.item.implicitWidth + 4 : 0) },
        { min: 0, preferred: card_note.item ? card_note.item.implicitWidth : 0 },
        { min: 0, preferred: card_rows_column.implicitWidth }])
    // The state colours: highlight 1 to 3, then the run state, then the emphasis.
    readonly property color state_colour: highlight === 1 ? PlatformState.red
        : highlight === 2 ? "#ff9f43"
        : highlight === 3 ? PlatformState.signal_yellow
        : "transparent"
    readonly property bool state_coloured: highlight >= 1 && highlight <= 3

    width: card_width
    height: fixed_height >= 0 ? fixed_height : preferred_height
    implicitWidth: card_width
    implicitHeight: preferred_height
    opacity: run_state === 2 ? 0.45 : 1

    function collect_rows() {
        const heights = []
        for (let i = 0; i < card_rows.count; ++i) {
            const item = card_rows.itemAt(i)
            heights.push(item ? item.implicitHeight : 0)
        }
        row_heights = heights
    }

    function place(i) { return placed[i] || { position: 0, size: 0 } }

    clip: true

    Rectangle {
        objectName: "card_frame"
        anchors.fill: parent
        radius: 6
        border.width: 1
        color: card.emphasis === 1 ? "#1a1a17" : "#141412"
        border.color: card.state_coloured ? card.state_colour
            : card.run_state === 1 ? PlatformState.accent
            : card.emphasis === 1 ? "#3a3a33" : "#292924"
    }

    Item {
        id: header
        objectName: "card_header"
        x: 6
        y: card.place(0).position
        width: card.inner_width
        height: card.place(0).size
        clip: height < card.header_height

        Text {
            id: card_title
            objectName: "card_title"
            textFormat: Text.PlainText
            width: PipelineRules.title_width(card.inner_width, card_badge.item ? card_badge.item.implicitWidth : -1,
                                             card_value.item ? card_value.item.implicitWidth : -1)
            text: card.record.title || ""
            font.pixelSize: 11
            font.weight: card.emphasis === 1 ? 600 : 400
            color: "#eeece6"
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            id: card_badge
            objectName: "card_badge"
            active: card.run_state !== 0
            x: card_title.width + 4
            sourceComponent: Text {
                objectName: "card_badge_text"
                textFormat: Text.PlainText
                text: card.run_state === 1 ? "runs" : "skipped"
                font.pixelSize: 10
                color: card.run_state === 1 ? PlatformState.accent : "#858277"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Loader {
            id: card_value
            objectName: "card_value"
            active: card.value_text !== ""
            x: card.inner_width - (item ? item.implicitWidth : 0)
            sourceComponent: Text {
                objectName: "card_value_text"
                textFormat: Text.PlainText
                text: card.value_text
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 10
                font.weight: card.highlight > 0 ? 700 : 400
                color: card.state_coloured ? card.state_colour : card.value_accent ? PlatformState.accent : "#858277"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Loader {
        id: card_note
        objectName: "card_note"
        active: card.note_text !== ""
        x: 6
        y: card.place(1).position
        width: card.inner_width
        height: item ? card.place(1).size : 0
        clip: item ? height < item.implicitHeight : false
        sourceComponent: Text {
            objectName: "card_note_text"
            textFormat: Text.PlainText
            width: card.inner_width
            text: card.note_text
            font.pixelSize: 10
            color: "#858277"
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        id: card_rows_column
        objectName: "card_rows"
        x: 6
        implicitWidth: {
            let w = 0
            for (let i = 0; i < card_rows.count; ++i) {
                const item = card_rows.itemAt(i)
                if (item) w = Math.max(w, item.implicitWidth)
            }
            return w
        }
        Repeater {
            id: card_rows
            // Over the count, so that a changed row updates its delegate in place.
            model: card.rows.length
            onItemAdded: card.collect_rows()
            onItemRemoved: card.collect_rows()
            StageCardRow {
                required property int index
                readonly property var cell: card.place(card.first_row_cell + index)
                y: cell.position
                height: cell.size
                clip: height < implicitHeight
                row: card.rows[index] || ({})
                row_index: index
                row_width: card.inner_width
                onImplicitHeightChanged: card.collect_rows()
            }
        }
    }
}
