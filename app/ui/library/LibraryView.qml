import QtQuick
import Vantrel.Globals
import Vantrel.Library

// The library screen: the open folder's photos in a grid, one cell per view row, with the
// status line under it.
Item {
    id: view
    anchors.fill: parent

    // Photo columns of the grid.
    property int column_count: Math.max(1, Math.floor(grid.width / grid.cellWidth))

    // An open folder covers the canvas's own empty state.
    Rectangle {
        anchors.fill: parent
        visible: LibraryState.folder !== ""
        color: PlatformState.shade
    }

    GridView {
        id: grid
        objectName: "library_grid"
        anchors.fill: parent
        anchors.margins: 16
        anchors.bottomMargin: 40
        clip: true
        cellWidth: 180
        cellHeight: 160
        model: LibraryState.grid_items
        currentIndex: LibraryState.focus_index
        boundsBehavior: Flickable.StopAtBounds

        // The rows on screen, for the thumbnail queue and the memory trim. Reported on the next
        // turn of the event loop: rows change while the logic is at work.
        function report_range() {
            Qt.callLater(send_range)
        }
        function send_range() {
            const first = Math.max(0, indexAt(contentX + 1, contentY + 1))
            const last_at = indexAt(contentX + width - 2, contentY + height - 2)
            const end = last_at < 0 ? count : last_at + 1
            LibraryState.set_visible_range(first, end)
        }
        onContentYChanged: report_range()
        onHeightChanged: report_range()
        onCountChanged: report_range()

        delegate: ThumbnailCell {
            id: cell
            objectName: "library_cell"
            required property var value
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            item: value
            rows: LibraryState.grid_items
            row: index
            current: index === LibraryState.focus_index
            onClicked: LibraryState.photo_clicked(index, (pressed_modifiers & Qt.ControlModifier) ? 1 : 0,
                                                  (pressed_modifiers & Qt.ShiftModifier) ? 1 : 0)
        }
    }

    Text {
        objectName: "library_status"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 16
        color: "#a8a8a0"
        font.pixelSize: PlatformState.size_small
        text: Window.window ? (Window.window.status_text ?? "") : ""
    }
}
