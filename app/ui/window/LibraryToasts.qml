import QtQuick
import Vantrel.Globals
import Vantrel.Viewer
import Vantrel.Library

// The notices over the library, as over the photo (the status bar is not shown on this
// desktop): the editor's status message, and under it the window's status line (an import's or an
// eject's progress), each when it brings news, for 4 seconds. One pill per outcome: the line says
// nothing while the message says the same outcome or the export card shows the export's
// progress, and its counts and selection are no news (the toolbar shows the count, the grid the
// selection), so the grid's first row stays free. Both are the viewer's text pills, centred in the
// width given, 42 px apart. Takes no input.
Item {
    id: toasts
    property real free_width: 0
    property string status_line: ""
    // The line is taken in silently while the library isn't shown.
    property bool status_line_live: true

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

    Loader {
        objectName: "library_status_place"
        active: toasts.message_shown
        y: 18
        sourceComponent: TextToast {
            objectName: "library_status_toast"
            free_width: toasts.free_width
            text: EditorState.status_text
        }
    }
    Loader {
        objectName: "library_line_place"
        active: toasts.line_shown
        y: toasts.message_shown ? 60 : 18
        sourceComponent: TextToast {
            objectName: "library_line_toast"
            free_width: toasts.free_width
            text: toasts.status_line
        }
    }
}
