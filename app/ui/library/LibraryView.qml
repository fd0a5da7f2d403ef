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

        delegate: Item {
            id: cell
            objectName: "library_cell"
            required property var value
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight

            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: PlatformState.radius_small
                color: cell.index === LibraryState.focus_index ? PlatformState.control_hover : PlatformState.control_background
                border.width: cell.value.selected ? 2 : 0
                border.color: PlatformState.accent

                ThumbnailImage {
                    id: picture
                    x: 8
                    y: 8
                    width: parent.width - 16
                    height: parent.height - 36
                    model: LibraryState.grid_items
                    row: cell.index
                }
                Text {
                    anchors.centerIn: picture
                    visible: cell.value.status !== 1
                    color: "#8a8a80"
                    font.pixelSize: PlatformState.size_small
                    text: ["Pending", "", "Failed", "In the photo library"][cell.value.status] ?? ""
                }
                Text {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    elide: Text.ElideMiddle
                    color: "#d8d8d0"
                    font.pixelSize: PlatformState.size_small
                    text: cell.value.name
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: mouse => LibraryState.photo_clicked(cell.index, (mouse.modifiers & Qt.ControlModifier) ? 1 : 0,
                                                               (mouse.modifiers & Qt.ShiftModifier) ? 1 : 0)
            }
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
