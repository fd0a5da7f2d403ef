import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Export

// The photos of a batch export as a scrolling grid of tiles, as many columns as fit. It owns no
// list: a tile's remove asks the editor, which rebuilds DialogsState.export_photos; with every
// photo left out only a note remains.
Item {
    id: root

    readonly property int count: DialogsState.export_photos ? DialogsState.export_photos.count : 0
    readonly property var grid: ExportPhotoRules.photo_grid(width, count)
    readonly property int columns: grid.columns
    readonly property real cell_width: grid.cell_width
    readonly property real content_height: grid.content_height

    Loader {
        objectName: "empty_note"
        active: root.count === 0
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        sourceComponent: Text {
            text: "No photos left to export"
            font.family: "Inter"
            font.pixelSize: 14
            color: "#858277"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // Tiles exist only for the rows on screen and a margin around them, reused as the grid
    // scrolls: a selection of thousands costs a screenful of tiles. The view is one gap wider
    // than the list, so that its cells (a tile and the gap after it) make exactly the columns of
    // the layout rules; the last gap lies outside the list.
    GridView {
        id: flick
        objectName: "grid"
        width: root.width + 14
        height: root.height
        cellWidth: root.cell_width + 14
        cellHeight: root.cell_width + 36
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        reuseItems: true
        model: DialogsState.export_photos

        delegate: ExportPhotoTile {
            // The row's own role: it follows rows that change in place.
            required property var value
            required index
            objectName: "tile_" + index
            photo: value
            width: root.cell_width
            onRemove: DialogsState.remove_export_photo(index)
        }
    }

    OverlayScrollBar {
        objectName: "scroll_bar"
        flickable: flick
        width: root.width
        height: root.height
    }
}
