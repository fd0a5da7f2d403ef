import QtQuick
import Vantrel.Globals
import Vantrel.Library
import Vantrel.Filmstrip

// One thumbnail of the filmstrip: the shared photo cell at 92 × 76 showing row
// realized_first + position, without caption; a click opens its row, the wheel scrolls the strip.
ThumbnailCell {
    id: item_cell

    required property Item strip
    property int position: 0
    readonly property int shown_row: strip.realized_first + position

    x: shown_row * 92
    y: 0
    width: 92
    height: 76
    padding: 7
    rows: strip.rows
    row: shown_row < strip.row_count ? shown_row : -1
    // The row is read again when the model says it changed: a thumbnail arriving rewrites it.
    property int revision: 0
    item: revision, row >= 0 && strip.rows ? strip.rows.at(row) : ({})
    current: shown_row === LibraryState.focus_index
    selected_color: "#3a3a33"
    hover_color: "#2a2a25"
    show_details: false
    forward_wheel: true

    Connections {
        target: item_cell.strip.rows
        function onDataChanged(from, to) {
            if (item_cell.row >= from.row && item_cell.row <= to.row) ++item_cell.revision
        }
        function onModelReset() { ++item_cell.revision }
        function onRowsInserted() { ++item_cell.revision }
        function onRowsRemoved() { ++item_cell.revision }
    }

    onClicked: LibraryState.open_in_editor(FilmstripRules.row_at(strip.row_count, strip.viewport.width,
                                                                 strip.offset(), position))
    onScrolled: (delta) => strip.scroll_by(delta)
}
