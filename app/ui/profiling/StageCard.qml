import QtQuick
import Vantrel.Globals
import Vantrel.Profiling

// One stage or step of the pipeline: its title, a "runs"/"skipped" badge, a monospaced value,
// an optional note and numbered rows. It shows only its record; a record it cannot read counts
// as the default one. Its user fixes the width and may fix the height (content stays on top).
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
    readonly property real preferred_height: PipelineRules.card_height(header.height,
        card_note.item ? card_note.item.implicitHeight : -1, row_heights)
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
        y: 6
        width: card.inner_width
        height: Math.max(card_title.implicitHeight, card_badge.item ? card_badge.item.implicitHeight : 0,
                         card_value.item ? card_value.item.implicitHeight : 0)

        Text {
            id: card_title
            objectName: "card_title"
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
        y: header.y + header.height + 1
        width: card.inner_width
        sourceComponent: Text {
            objectName: "card_note_text"
            width: card.inner_width
            text: card.note_text
            font.pixelSize: 10
            color: "#858277"
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Column {
        objectName: "card_rows"
        x: 6
        y: header.y + header.height + 1 + (card_note.item ? card_note.item.implicitHeight + 1 : 0)
        spacing: 1
        Repeater {
            id: card_rows
            // Over the count, so that a changed row updates its delegate in place.
            model: card.rows.length
            onItemAdded: card.collect_rows()
            onItemRemoved: card.collect_rows()
            StageCardRow {
                required property int index
                row: card.rows[index] || ({})
                row_index: index
                row_width: card.inner_width
                onImplicitHeightChanged: card.collect_rows()
            }
        }
    }
}
