import QtQuick
import Vantrel.Globals
import Vantrel.Library

// The grid of photos: one column of rows, each row a line of cells 12 px in from either side
// (rows have one fixed height and no gaps, so the scrolled length is exact). Only the rows on
// screen exist and are reused as the list scrolls, so a folder of thousands of photos costs no
// more items than a screenful. Cells past the last photo exist hidden. Below the last row the
// content keeps the window's bottom inset free.
GridView {
    id: grid

    property int size_step: 1
    property bool wide_layout: false
    property real bottom_inset: 0
    property var rows_model: LibraryState.grid_items
    readonly property int photo_count: rows_model ? rows_model.count : 0
    // The width, step and layout the cells stand at. They follow the inputs only in relayout(),
    // which keeps the scroll offset: a new row count alone would send the view back to the top.
    // Until it runs (on the next turn) the rows keep their old layout; the first width is taken
    // at once, so that no turn lays out rows for no width.
    property real laid_width: 0
    property int laid_step: 1
    property bool laid_wide: false
    readonly property var metrics: rules.metrics(laid_width, laid_step, laid_wide)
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

    // A screenful of rows made at once (a folder opening) fills its cells about eight cells a
    // frame: making every cell in one go held the UI thread for tens of milliseconds. The first
    // rows made in a turn, and the top row, fill at once, so a row that scrolling brings in fills
    // at once too; the others wait their turn in the order they were made.
    readonly property int rows_filled_per_turn: Math.max(1, Math.floor(8 / Math.max(1, columns)))
    property int turn_budget: rows_filled_per_turn
    property int rows_waiting: 0
    property int rows_filled: 0
    function fills_at_once(row) {
        // The top row begins a new screenful: new rows, or a scroll back to the top.
        if (row === 0) turn_budget = rows_filled_per_turn
        if (turn_budget <= 0) return false
        --turn_budget
        Qt.callLater(new_turn)
        return true
    }
    function new_turn() { turn_budget = rows_filled_per_turn }
    function take_ticket() {
        fill_timer.start()
        return rows_waiting++
    }
    Timer {
        id: fill_timer
        // About a frame: each step is drawn before the next is made.
        interval: 16
        repeat: true
        onTriggered: {
            grid.rows_filled = Math.min(grid.rows_waiting, grid.rows_filled + grid.rows_filled_per_turn)
            if (grid.rows_filled >= grid.rows_waiting) stop()
        }
    }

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
    bottomMargin: Math.max(0, bottom_inset)
    boundsBehavior: Flickable.StopAtBounds

    // The scroll offset: 0 at the top, growing downwards.
    function offset() { return contentY - originY }
    function report_range() {
        const offset = grid.offset()
        const r = rules.visible_range(laid_width, laid_step, laid_wide, offset, height, photo_count)
        if (r.first === reported_first && r.end === reported_end) return
        reported_first = r.first
        reported_end = r.end
        LibraryState.set_visible_range(r.first, r.end)
    }
    function clamp_scroll() {
        const offset = grid.offset()
        const kept = rules.clamp_offset(laid_width, laid_step, laid_wide, offset, height, photo_count, bottomMargin)
        if (kept !== offset) contentY = kept + originY
        report_range()
    }
    function scroll_to_current() {
        if (skip_scroll_once) {
            skip_scroll_once = false
            return
        }
        const offset = grid.offset()
        const wanted = rules.offset_showing(laid_width, laid_step, laid_wide, current_index, offset, height, photo_count,
                                            bottomMargin)
        if (wanted !== offset) contentY = wanted + originY
    }
    // The same offset over the cells' new size, within the new rows, with the current photo kept
    // in view when it was.
    function relayout() {
        if (laid_width === width && laid_step === size_step && laid_wide === wide_layout) return
        const wanted = rules.offset_after_relayout(grid.offset(), height, photo_count, current_index,
                                                   laid_width, laid_step, laid_wide,
                                                   width, size_step, wide_layout, bottomMargin)
        laid_width = width
        laid_step = size_step
        laid_wide = wide_layout
        contentY = wanted + originY
        report_range()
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
    onWidthChanged: laid_width > 0 ? Qt.callLater(relayout) : relayout()
    onSize_stepChanged: Qt.callLater(relayout)
    onWide_layoutChanged: Qt.callLater(relayout)
    Component.onCompleted: relayout()
    onRow_countChanged: Qt.callLater(clamp_scroll)
    onBottomMarginChanged: Qt.callLater(clamp_scroll)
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
        // Whether the row has its cells: at once, or once its place in the waiting order comes.
        property bool filled_at_once: false
        property int ticket: -1
        readonly property bool filled: filled_at_once || (ticket >= 0 && ticket < grid.rows_filled)
        Component.onCompleted: {
            if (grid.fills_at_once(index)) filled_at_once = true
            else ticket = grid.take_ticket()
        }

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
            model: line.filled ? grid.columns : 0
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
