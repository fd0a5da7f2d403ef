import QtQuick
import Vantrel.Globals
import Vantrel.Library

// The grid of photos: one column of rows, each row a line of cells (rows have one fixed height,
// so the scrolled length is exact). Only the rows on screen (plus
// the cache margin) exist and are reused as the list scrolls, so a folder of thousands of photos
// costs no more items than a screenful. Cells past the last photo exist hidden.
GridView {
    id: grid

    property int size_step: 1
    property bool wide_layout: false
    property var rows_model: LibraryState.grid_items
    readonly property int photo_count: rows_model ? rows_model.count : 0
    readonly property var metrics: rules.metrics(width, size_step, wide_layout)
    readonly property int columns: metrics.columns
    readonly property real cell_width: metrics.cell
    readonly property real row_height: metrics.row_height
    readonly property int row_count: rules.rows(photo_count, columns)
    property int current_index: LibraryState.focus_index
    // Half-open range of photos last reported on screen.
    property int reported_first: -1
    property int reported_end: -1
    // A click on a photo moves the current photo there; that one move must not scroll.
    property bool skip_scroll_once: false

    signal grid_clicked()

    LibraryGrid { id: rules }

    clip: true
    cellWidth: width
    cellHeight: row_height
    // The current photo is ours to track; a current row would be kept alive off screen.
    currentIndex: -1
    model: row_count
    reuseItems: true
    cacheBuffer: 0
    topMargin: metrics.padding
    bottomMargin: metrics.padding
    boundsBehavior: Flickable.StopAtBounds

    function report_range() {
        const offset = contentY - originY + topMargin
        const r = rules.visible_range(width, size_step, wide_layout, offset, height, photo_count)
        if (r.first === reported_first && r.end === reported_end) return
        reported_first = r.first
        reported_end = r.end
        LibraryState.set_visible_range(r.first, r.end)
    }
    function clamp_scroll() {
        const offset = contentY - originY + topMargin
        const kept = rules.clamp_offset(width, size_step, wide_layout, offset, height, photo_count)
        if (kept !== offset) contentY = kept - topMargin + originY
        report_range()
    }
    function scroll_to_current() {
        if (skip_scroll_once) {
            skip_scroll_once = false
            return
        }
        const offset = contentY - originY + topMargin
        const wanted = rules.offset_showing(width, size_step, wide_layout, current_index, offset, height, photo_count)
        if (wanted !== offset) contentY = wanted - topMargin + originY
    }
    function click_photo(index, modifiers) {
        const pairs = WindowState
        const r = rules.press(index, modifiers,
                              pairs.toggle_select_modifiers.control, pairs.toggle_select_modifiers.shift,
                              pairs.range_select_modifiers.control, pairs.range_select_modifiers.shift)
        if (index !== current_index) skip_scroll_once = true
        if (r.action === "open") {
            LibraryState.open_in_editor(index)
            return
        }
        LibraryState.photo_clicked(index, r.toggle ? 1 : 0, r.extend ? 1 : 0)
        grid_clicked()
    }

    // Model changes arrive while the logic is at work: look at them on the next turn.
    onContentYChanged: Qt.callLater(report_range)
    onOriginYChanged: Qt.callLater(report_range)
    onHeightChanged: Qt.callLater(clamp_scroll)
    onWidthChanged: Qt.callLater(clamp_scroll)
    onRow_countChanged: Qt.callLater(clamp_scroll)
    onCurrent_indexChanged: Qt.callLater(scroll_to_current)

    delegate: Item {
        id: line
        objectName: "library_row"
        required property int index
        // Kept aside for reuse, off screen.
        property bool pooled: false
        GridView.onPooled: pooled = true
        // Changes that came while pooled were not followed: the cells read their rows again.
        GridView.onReused: {
            pooled = false
            ++line.revision
        }
        width: grid.width
        height: grid.row_height
        // Bumped when rows come or go (every cell reads its row again); a changed row bumps only
        // the revision of the cell showing it, so a thumbnail arriving redraws one cell.
        property int revision: 0

        Connections {
            target: grid.rows_model
            enabled: !line.pooled
            function onDataChanged(from, to) {
                const first = line.index * grid.columns
                const last = Math.min(to.row, first + cells.count - 1)
                for (let p = Math.max(from.row, first); p <= last; ++p) {
                    const shown = cells.itemAt(p - first)
                    if (shown) ++shown.revision
                }
            }
            function onModelReset() { ++line.revision }
            function onRowsInserted() { ++line.revision }
            function onRowsRemoved() { ++line.revision }
        }

        Repeater {
            id: cells
            model: grid.columns
            ThumbnailCell {
                id: cell
                objectName: "library_cell"
                required property int index
                property int revision: 0
                readonly property int photo: line.index * grid.columns + index
                x: grid.metrics.padding + index * grid.cell_width
                width: grid.cell_width
                height: grid.row_height
                visible: photo < grid.photo_count
                rows: grid.rows_model
                row: visible ? photo : -1
                item: line.revision, revision, visible && grid.rows_model ? grid.rows_model.at(photo) ?? ({}) : ({})
                current: photo === grid.current_index
                onClicked: grid.click_photo(photo, pressed_modifiers)
            }
        }
    }
}
