import QtQuick
import Vantrel.Globals
import Vantrel.Viewer
import Vantrel.Library

// The notices of the library, as over the photo (the status bar is not shown on this desktop):
// the editor's status message, and beside it the window's status line (an import's or an eject's
// progress), each when it brings news, for 4 seconds. One pill per outcome: the line says
// nothing while the message says the same outcome or the export card shows the export's
// progress, and its counts and selection are no news (the toolbar shows the count, the grid the
// selection). The host lays the layer over the grid, its origin at the grid's top: the pills
// stand in the toolbar band above it, in its stretch without controls short of the photo count,
// where they cover no photo however the grid is scrolled, nor the menus; pills that don't fit
// there whole stand over the grid instead, where a long text wraps. Both are the viewer's text
// pills. Takes no input.
Item {
    id: toasts
    property real free_width: 0
    property string status_line: ""
    // The line is taken in silently while the library isn't shown.
    property bool status_line_live: true
    // The grid's top in the library view.
    property real grid_top: y
    // The toolbar's stretch without controls ({x, width, count_x}, in the layer's x).
    property var stretch: ({ x: 0, width: 0, count_x: 0 })

    StatusToast { id: message_toast; text: EditorState.status_text }
    StatusToast {
        id: line_toast
        text: toasts.status_line
        live: toasts.status_line_live
        quiet: EditorState.status_text !== ""
        export_card: DialogsState.export_running
        shown_elsewhere: LibraryToolbarRules.photo_count_text(LibraryState.reading_folder, LibraryState.grid_items.count,
                                                              LibraryState.photo_count)
    }
    readonly property bool message_shown: message_toast.shown
    readonly property bool line_shown: line_toast.shown
    readonly property var places: ViewerOverlayRules.library_places({
        free_width: free_width, grid_top: grid_top,
        message: message_shown, message_width: message_place.item ? message_place.item.own_width : 0,
        line: line_shown, line_width: line_place.item ? line_place.item.own_width : 0,
        stretch_x: stretch.x, stretch_width: stretch.width, count_x: stretch.count_x })

    Loader {
        id: message_place
        objectName: "library_status_place"
        active: toasts.message_shown
        x: toasts.places.message_x
        y: toasts.places.message_y
        sourceComponent: TextToast {
            objectName: "library_status_toast"
            x: 0
            text: EditorState.status_text
            max_width: toasts.places.wrap_width
        }
    }
    Loader {
        id: line_place
        objectName: "library_line_place"
        active: toasts.line_shown
        x: toasts.places.line_x
        // Under the message's lines when it wraps above it. No call while the window takes the
        // message's pill down: the rules singleton called then crashed the teardown.
        y: message_place.item ? ViewerOverlayRules.library_line_y(toasts.places.line_y, toasts.places.wrap_width,
                                                                  toasts.places.message, message_place.item.height)
                              : toasts.places.line_y
        sourceComponent: TextToast {
            objectName: "library_line_toast"
            x: 0
            text: toasts.status_line
            max_width: toasts.places.wrap_width
        }
    }
}
