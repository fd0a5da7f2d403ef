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

    Flickable {
        id: flick
        objectName: "grid"
        width: root.width
        height: root.height
        contentWidth: root.width
        contentHeight: root.content_height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Repeater {
            objectName: "tiles"
            model: DialogsState.export_photos
            ExportPhotoTile {
                // The row's own role: it follows rows that change in place.
                required property var value
                required index
                readonly property var cell: ExportPhotoRules.grid_cell(root.width, root.count, index)
                objectName: "tile_" + index
                photo: value
                x: cell.x
                y: cell.y
                width: root.cell_width
                onRemove: DialogsState.remove_export_photo(index)
            }
        }
    }

    OverlayScrollBar {
        objectName: "scroll_bar"
        flickable: flick
        width: root.width
        height: root.height
    }
}
