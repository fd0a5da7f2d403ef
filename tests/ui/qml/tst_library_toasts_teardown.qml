import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The window taken down while a library pill shows, in each of its places: beside the photo count
// in the toolbar, wrapped over the grid, and with no folder (no toolbar at all); and while a
// message takes the line's place. The pills' places read the toolbar of another part of the window, which goes
// first as the window goes.
TestCase {
    name: "LibraryToastsTeardown"

    Component { id: window_component; MainWindow {} }

    readonly property string long_message: "Exported 150 photos to /home/ingrid/Pictures/2026-06_norway/lofoten_reine/exports_for_print/export_s6 in 239.8 s"
    readonly property string long_line: "Imported 30 photos to /home/ingrid/Pictures/2026-06-14_lofoten_reine_hamnoy in 0 s"

    // The globals outlive each window: every test starts from their start values.
    function init() {
        wait(0)  // the last test's window is gone before the globals change under it
        LibraryState.folder = ""
        LibraryState.grid_items.set_rows([])
        EditorState.status_text = ""
    }

    function cleanupTestCase() {
        wait(0)
        EditorState.status_text = ""
        LibraryState.folder = ""
        LibraryState.grid_items.set_rows([])
    }

    function test_teardown_data() {
        const rows = []
        for (const width of [900, 1360, 1920])
            for (const folder of [true, false]) {
                const where = width + (folder ? " px, a folder open" : " px, no folder")
                rows.push({ tag: where + ": a long message", width: width, folder: folder, message: long_message, line: "" })
                rows.push({ tag: where + ": a long line", width: width, folder: folder, message: "", line: long_line })
                rows.push({ tag: where + ": a message over the line", width: width, folder: folder, message: long_message,
                            line: long_line })
                rows.push({ tag: where + ": a short message", width: width, folder: folder, message: "3 ★", line: "" })
            }
        return rows
    }

    function test_teardown(row) {
        const w = createTemporaryObject(window_component, null)
        verify(w !== null)
        w.width = row.width
        w.show()
        if (row.folder) {
            LibraryState.folder = "/photos"
            LibraryState.grid_items.set_rows([1, 2, 3, 4, 5, 6, 7, 8, 9, 10])
        }
        const message_place = findChild(w.contentItem, "library_status_place")
        const line_place = findChild(w.contentItem, "library_line_place")
        if (row.line !== "") {
            w.status_text = row.line
            tryVerify(() => line_place.item !== null, 5000, "the line shows")
        }
        if (row.message !== "") {
            EditorState.status_text = row.message
            tryVerify(() => message_place.item !== null, 5000, "the message shows")
        }
        const pill = message_place.item ? message_place.item : line_place.item
        // Each place is reached: the band above the grid's top, or the grid.
        if (row.folder && row.width === 1920 && row.message === "3 ★") verify(message_place.y < 0, "in the toolbar")
        if (row.width === 900 && row.message === long_message) {
            tryVerify(() => pill.wraps, 5000, "wrapped")
            verify(message_place.y > 0, "over the grid")
        }
    }
}
