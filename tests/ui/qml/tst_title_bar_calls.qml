import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The title bar inside the real main window: its clicks reach the editor's callbacks (Calls
// records them) and the window's own callbacks.
TestCase {
    name: "TitleBarCalls"
    when: windowShown

    Component { id: window_component; MainWindow {} }

    property var w: null
    property var bar: null

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function init() {
        wait(0)
        LibraryState.photo_rating = 3
        LibraryState.photo_flag = 1
        HistoryState.panel_open = false
        w = createTemporaryObject(window_component, null)
        Calls.start(w)
        w.show()
        tryVerify(() => w.visible)
        w.editor_showing = true
        w.photo_state = 3
        w.photo_stem = "IMG_0042"
        bar = find(w.contentItem, "title_bar")
        tryVerify(() => find(bar, "star_4") !== null)
        Calls.clear()
    }

    // The bar's calls, without the viewport's size reports.
    function bar_calls() {
        return Calls.calls().filter(c => !c.startsWith("EditorState.view_resized"))
    }

    function cleanup() {
        bar = null
        w = null
    }

    function test_stars_and_flags_send_the_marks() {
        mouseClick(find(bar, "star_4"), 9, 11)
        mouseClick(find(bar, "star_3"), 9, 11)
        mouseClick(find(bar, "pick"), 9, 11)
        mouseClick(find(bar, "reject"), 9, 11)
        compare(bar_calls(), ["LibraryState.set_rating(4)", "LibraryState.set_rating(0)",
                                "LibraryState.set_flag(0)", "LibraryState.set_flag(2)"])
    }

    function test_opening_the_history_panel_refreshes_once() {
        const history = find(bar, "history_button")
        mouseClick(history, 15, 15)
        mouseClick(history, 15, 15)
        compare(bar_calls(), ["HistoryState.refresh()"])
        verify(!HistoryState.panel_open)
    }

    function test_library_segment_shows_the_library() {
        mouseClick(find(bar, "library_segment"), 50, 14)
        compare(bar_calls(), ["MainWindow.show_editor(false)"])
    }
}
