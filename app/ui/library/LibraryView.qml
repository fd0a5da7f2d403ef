import QtQuick
import Vantrel.Globals
import Vantrel.Library
import Vantrel.Widgets

// The library screen: the toolbar band while a folder is open, the memory-card band while a card
// is shown, and the grid area under them, which shows the photos or, with none, the warning, the
// reading message or the empty state. While the shown card is ejected a notice covers it all.
Item {
    id: view
    anchors.fill: parent

    // Thumbnail size step 0…3 (the toolbar changes it).
    property int size_step: 1
    // From the body row: the wide layout's larger cells, and the window's bottom inset kept free
    // below the grid's last row.
    property bool wide_layout: false
    property real bottom_inset: 0
    // The window's resize band along the view's right edge (0 without one): the grid's scroll bar
    // stays left of it, in the rows' 12 px margin, so that its handle drags where it is drawn.
    property real right_band: 0

    readonly property bool has_folder: LibraryState.folder !== ""
    readonly property bool card_shown: LibraryState.has_card_facts
    readonly property real toolbar_height: has_folder ? 50 : 0
    readonly property real grid_top: toolbar_height + (card_shown ? card_panel.height + 24 : 0)
    // The toolbar's stretch without controls, in the view's x ({x, width, count_x}: the photo
    // count's left edge in it; none without a folder).
    readonly property var toolbar_stretch: toolbar_slot.item
        ? { "x": toolbar_slot.item.layout.stretch_x, "width": toolbar_slot.item.layout.stretch_width,
            "count_x": toolbar_slot.item.layout.count_x }
        : { "x": 0, "width": 0, "count_x": 0 }
    readonly property bool grid_empty: grid.photo_count === 0
    // Photo columns of the grid (the window's row keys step by it).
    property int column_count: grid.columns

    // Fired after a click on a photo: the keyboard goes back to the window.
    signal grid_clicked()

    // The library covers the canvas and its own empty state.
    Rectangle {
        anchors.fill: parent
        color: "#0a0a09"
    }

    Item {
        objectName: "toolbar_band"
        width: view.width
        height: view.toolbar_height
        visible: view.has_folder

        Loader {
            id: toolbar_slot
            objectName: "toolbar_slot"
            active: view.has_folder
            width: view.width
            height: 50
            sourceComponent: Component {
                LibraryToolbar {
                    id: toolbar
                    objectName: "library_toolbar"
                    // The size step lives here; the toolbar's buttons step it.
                    Binding on thumbnail_size { value: view.size_step }
                    onThumbnail_sizeChanged: if (view.size_step !== thumbnail_size) view.size_step = thumbnail_size
                }
            }
        }
    }

    CardImportPanel {
        id: card_panel
        objectName: "card_panel"
        visible: view.card_shown
        x: 12
        y: view.toolbar_height + 12
        width: view.width - 24
        card: LibraryState.card_facts.values.length > 0 ? LibraryState.card_facts.values[0] : ({})
        importing: LibraryState.importing
        import_progress: LibraryState.import_progress
        import_status: LibraryState.import_progress_text
        ejecting: LibraryState.eject_state === 1
        onImport_clicked: LibraryState.import_clicked()
        onStop_clicked: LibraryState.stop_import()
        onEject_clicked: LibraryState.eject_folder_volume()
    }

    LibraryGridView {
        id: grid
        objectName: "library_grid"
        y: view.grid_top
        width: view.width
        height: Math.max(0, view.height - view.grid_top)
        visible: !view.grid_empty
        size_step: view.size_step
        wide_layout: view.wide_layout
        bottom_inset: view.bottom_inset
        onGrid_clicked: {
            if (Window.window && Window.window.contentItem) Window.window.contentItem.forceActiveFocus()
            view.grid_clicked()
        }
    }

    // Where the grid stands in a long folder, and a bar to drag through it.
    OverlayScrollBar {
        objectName: "grid_scroll_bar"
        flickable: grid
        visible: grid.visible
        x: grid.x
        y: grid.y
        width: Math.max(0, grid.width - view.right_band)
        height: grid.height
    }

    LibraryMessage {
        objectName: "library_message"
        visible: view.grid_empty && LibraryState.settings_hint !== ""
        y: view.grid_top
        width: view.width
        height: Math.max(0, view.height - view.grid_top)
    }

    Item {
        objectName: "library_reading"
        visible: view.grid_empty && LibraryState.settings_hint === "" && LibraryState.reading_folder
        y: view.grid_top
        width: view.width
        height: Math.max(0, view.height - view.grid_top)
        Column {
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Spinner {
                x: Math.max(parent.width - 20, 0) * 0.5
                width: 20
                height: 20
            }
            Text {
                objectName: "reading_text"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Reading " + LibraryState.folder + "…"
                color: "#b6b3a8"
                font.pixelSize: 14
            }
        }
    }

    LibraryEmptyState {
        objectName: "library_empty"
        visible: view.grid_empty && LibraryState.settings_hint === "" && !LibraryState.reading_folder
        y: view.grid_top
        width: view.width
        height: Math.max(0, view.height - view.grid_top)
    }

    Loader {
        objectName: "eject_notice_slot"
        anchors.fill: parent
        active: LibraryState.eject_state !== 0
        sourceComponent: Component { CardEjectNotice { objectName: "eject_notice" } }
    }
}
