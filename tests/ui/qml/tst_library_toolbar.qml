import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Library

// The library toolbar over globals set from the test: the search field's edits and pushes, the
// three menus' popups and picks, the sort direction, the size buttons and the photo count; then
// the toolbar inside the library view, linked to its size step.
Item {
    id: root
    width: 1200
    height: 700

    // What lies beneath the toolbar: a disabled button must keep its click from it.
    property int clicks_beneath: 0
    MouseArea {
        width: toolbar.width
        height: toolbar.height
        onPressed: root.clicks_beneath++
    }

    LibraryToolbar {
        id: toolbar
        width: 1000
        height: 50
    }

    // What the menus report, in order, beside the recorded callbacks.
    Connections {
        target: toolbar
        function onType_filter_hovered(i) { Calls.note("hovered " + i) }
        function onType_popupChanged() { if (!toolbar.type_popup) Calls.note("closed") }
    }
    Connections {
        target: LibraryState
        function onType_filterChanged() { Calls.note("type_filter " + LibraryState.type_filter) }
    }

    Item {
        id: view_host
        y: 60
        width: 1000
        height: 600
        LibraryView { id: view }
    }

    TestCase {
        name: "LibraryToolbar"
        when: windowShown

        function part(name, within) { return findChild(within || toolbar, name) }
        function input() { return part("search_input") }
        function menu_row(popup, i) { return findChild(popup.contentItem, "row_" + i) }

        function init() {
            Calls.start_library()
            for (const p of [toolbar.type_popup, toolbar.culling_popup, toolbar.sort_popup])
                if (p) p.close()
            toolbar.width = 1000
            toolbar.thumbnail_size = 1
            root.clicks_beneath = 0
            PlatformState.alternate_palette = false
            LibraryState.folder = ""
            LibraryState.search_text = ""
            LibraryState.type_filter_choices.set_rows(["All types (4)", "RAW (1)", "Not RAW (3)", "DNG (1)", "JPG (1)",
                                                       "PNG (1)", "TIF (1)"])
            LibraryState.filters.set_rows(["All photos", "Picked", "Not rejected", "Rejected", "★ and up",
                                           "★★ and up", "★★★ and up", "★★★★ and up", "★★★★★"])
            LibraryState.sort_keys.set_rows(["Name", "Date taken", "Date modified", "File size", "Type", "Rating"])
            LibraryState.type_filter = 0
            LibraryState.mark_filter = 0
            LibraryState.sort_key = 0
            LibraryState.sort_descending = false
            LibraryState.reading_folder = false
            LibraryState.grid_items.set_rows([])
            LibraryState.photo_count = 0
            mouseMove(root, 1199, 699)
            Calls.clear()
        }

        function test_typing_reports_each_edit() {
            mouseClick(input(), 20, 15)
            verify(input().activeFocus)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(LibraryState.search_text, "ab")
            compare(Calls.calls(), ["LibraryState.view_options_changed()", "LibraryState.view_options_changed()"])
            tryVerify(() => !part("search_placeholder"))
            verify(part("clear_button"))
            // Deleting the last letters brings the placeholder back and reports each deletion.
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(LibraryState.search_text, "")
            compare(Calls.calls().length, 4)
            verify(part("search_placeholder"))
            tryVerify(() => !part("clear_button"))
        }

        function test_clear_button_reports_once() {
            LibraryState.search_text = "abc"
            const clear = part("clear_button")
            verify(clear)
            compare([clear.width, clear.height], [30, 22])
            mouseClick(clear)
            compare(LibraryState.search_text, "")
            compare(input().text, "")
            compare(Calls.calls(), ["LibraryState.view_options_changed()"])
            tryVerify(() => part("search_placeholder") !== null)
            tryVerify(() => !part("clear_button"))
        }

        // Escape drops the search, reported once as the clear button does; on an empty field it
        // reports nothing.
        function test_escape_clears_the_search() {
            mouseClick(input(), 20, 15)
            keyClick(Qt.Key_I)
            keyClick(Qt.Key_M)
            Calls.clear()
            keyClick(Qt.Key_Escape)
            compare(LibraryState.search_text, "")
            compare(input().text, "")
            compare(Calls.calls(), ["LibraryState.view_options_changed()"])
            tryVerify(() => part("search_placeholder") !== null)
            keyClick(Qt.Key_Escape)
            compare(Calls.calls().length, 1)
            input().focus = false
        }

        function test_pushed_text_shows_without_a_report() {
            LibraryState.search_text = " "
            compare(input().text, " ")
            // One space is text: no placeholder, a clear button.
            tryVerify(() => !part("search_placeholder"))
            verify(part("clear_button"))
            LibraryState.search_text = "IMG"
            compare(input().text, "IMG")
            compare(Calls.calls(), [])
            // The user's edits after a push still land in the global.
            input().forceActiveFocus()
            input().cursorPosition = 3
            keyClick(Qt.Key_X)
            compare(LibraryState.search_text, "IMGx")
            compare(Calls.calls(), ["LibraryState.view_options_changed()"])
        }

        function test_a_value_set_on_the_input_is_an_edit() {
            // What an assistive tool's set-value does: the input's text replaced from outside.
            input().text = "dng"
            compare(LibraryState.search_text, "dng")
            compare(Calls.calls(), ["LibraryState.view_options_changed()"])
            // The library's next push still reaches the input.
            LibraryState.search_text = "raw"
            compare(input().text, "raw")
            compare(Calls.calls().length, 1)
        }

        function test_focus_border_data() {
            return [ { tag: "sRGB", p3: false, accent: [0xee, 0xb0, 0x4f] }, { tag: "Display P3", p3: true, accent: [0xe5, 0xb3, 0x60] } ]
        }

        function test_focus_border(data) {
            PlatformState.alternate_palette = data.p3
            const box = part("search_box")
            // The border fades: the focus an earlier test gave the field may still be leaving it.
            input().focus = false
            tryCompare(box.border, "color", "#292924")
            input().forceActiveFocus()
            const a = data.accent
            tryCompare(box.border, "color", Qt.rgba(a[0] / 255, a[1] / 255, a[2] / 255, 0.6))
            input().focus = false
            tryCompare(box.border, "color", "#292924")
        }

        function test_menu_buttons_show_the_current_entry_data() {
            return [
                { tag: "first", index: 0, text: "All types (4)" },
                { tag: "extension", index: 4, text: "JPG (1)" },
                { tag: "none", index: -1, text: "" },
                { tag: "past the end", index: 7, text: "" },
            ]
        }

        function test_menu_buttons_show_the_current_entry(data) {
            LibraryState.type_filter = data.index
            const button = part("type_menu_button")
            compare(part("label", button).text, data.text)
            // Still clickable with nothing to show.
            mouseClick(button)
            verify(toolbar.type_popup)
            tryCompare(toolbar.type_popup, "opened", true)
            compare(toolbar.type_popup.y, 34)
            compare(toolbar.type_popup.height, 7 * 30 + 8)
        }

        function test_opening_twice_leaves_one_popup() {
            const button = part("type_menu_button")
            mouseClick(button)
            const first = toolbar.type_popup
            tryCompare(first, "opened", true)
            mouseClick(button)
            tryVerify(() => toolbar.type_popup !== null && toolbar.type_popup !== first && toolbar.type_popup.opened)
            verify(!first || !first.visible)
            // Opening it from code while one is open replaces it too.
            const second = toolbar.type_popup
            button.open()
            verify(!second || !second.visible)
            tryCompare(toolbar.type_popup, "opened", true)
            verify(toolbar.type_popup !== second)
        }

        function test_pick_order() {
            mouseClick(part("type_menu_button"))
            const popup = toolbar.type_popup
            tryCompare(popup, "opened", true)
            mouseMove(menu_row(popup, 1), 40, 15)
            mouseClick(menu_row(popup, 1), 40, 15)
            // (The pointer leaving the closed list may report −1 once more.)
            compare(Calls.calls().slice(0, 5), ["hovered 1", "type_filter 1", "LibraryState.view_options_changed()", "hovered -1", "closed"])
            tryVerify(() => !popup || !popup.visible)
            compare(part("label", part("type_menu_button")).text, "RAW (1)")
        }

        function test_picking_the_current_entry_runs_the_same_steps() {
            LibraryState.mark_filter = 2
            mouseClick(part("filter_menu_button"))
            const popup = toolbar.culling_popup
            tryCompare(popup, "opened", true)
            compare(popup.height, 278)
            compare(popup.width, 150)
            mouseClick(menu_row(popup, 2), 40, 15)
            compare(LibraryState.mark_filter, 2)
            compare(Calls.calls(), ["LibraryState.view_options_changed()"])
            verify(toolbar.culling_popup === null)
        }

        function test_separator_entry_takes_no_pick() {
            LibraryState.type_filter_choices.set_rows(["All types (2)", "-", "JPG (2)"])
            mouseClick(part("type_menu_button"))
            const popup = toolbar.type_popup
            tryCompare(popup, "opened", true)
            compare(popup.height, 30 + 9 + 30 + 8)
            verify(findChild(menu_row(popup, 1), "separator"))
            mouseClick(menu_row(popup, 1))
            compare(Calls.calls(), [])
            verify(popup.visible)
        }

        function test_no_current_entry_marks_nothing() {
            LibraryState.sort_key = -1
            mouseClick(part("sort_menu_button"))
            const popup = toolbar.sort_popup
            tryCompare(popup, "opened", true)
            compare(popup.height, 188)
            for (let i = 0; i < 6; ++i)
                compare(findChild(menu_row(popup, i), "check").opacity, 0)
        }

        function test_breakpoint_resizes_menus_and_the_open_popup() {
            mouseClick(part("type_menu_button"))
            const popup = toolbar.type_popup
            tryCompare(popup, "opened", true)
            compare(popup.width, 170)
            compare([part("type_menu_button").width, part("filter_menu_button").width, part("sort_menu_button").width], [170, 150, 140])
            toolbar.width = 899
            compare(popup.width, 130)
            compare([part("type_menu_button").width, part("filter_menu_button").width, part("sort_menu_button").width], [130, 120, 120])
            compare(part("label", part("sort_menu_button")).width, 82)
            toolbar.width = 900
            compare(popup.width, 170)
        }

        function test_sort_direction_flips_and_reports_once() {
            const button = part("sort_direction_button")
            LibraryState.sort_descending = true
            compare(part("icon", button).source, "qrc:/vantrel/icons/sort-descending.svg")
            mouseClick(button)
            compare(LibraryState.sort_descending, false)
            compare(part("icon", button).source, "qrc:/vantrel/icons/sort-ascending.svg")
            compare(button.tooltip, "Sorted ascending: make it descending")
            compare(Calls.calls(), ["LibraryState.view_options_changed()"])
            mouseClick(button)
            compare(LibraryState.sort_descending, true)
            compare(button.tooltip, "Sorted descending: make it ascending")
            compare(Calls.calls().length, 2)
            // A press released outside does nothing.
            mousePress(button, 10, 10)
            mouseMove(root, 600, 400)
            mouseRelease(root, 600, 400)
            compare(LibraryState.sort_descending, true)
            compare(Calls.calls().length, 2)
        }

        function test_size_buttons_at_their_ends_data() {
            return [
                { tag: "smallest", size: 0, button: "smaller_thumbnails_button", other: "larger_thumbnails_button", after: 1 },
                { tag: "largest", size: 3, button: "larger_thumbnails_button", other: "smaller_thumbnails_button", after: 2 },
            ]
        }

        function test_size_buttons_at_their_ends(data) {
            toolbar.thumbnail_size = data.size
            const dead = part(data.button)
            mouseMove(dead, 15, 15)
            compare(part("icon", dead).color, "#858277")
            tryCompare(dead, "color", Qt.rgba(0, 0, 0, 0))
            compare(part("touch", dead).cursorShape, Qt.ArrowCursor)
            mouseClick(dead)
            compare(toolbar.thumbnail_size, data.size)
            compare(root.clicks_beneath, 0)
            mouseClick(part(data.other))
            compare(toolbar.thumbnail_size, data.after)
            compare(Calls.calls(), [])
        }

        function test_photo_count_data() {
            return [
                { tag: "all shown", reading: false, shown: 3, total: 3, text: "3 photos" },
                { tag: "one", reading: false, shown: 1, total: 1, text: "1 photos" },
                { tag: "filtered", reading: false, shown: 1, total: 4, text: "1 of 4" },
                { tag: "reading", reading: true, shown: 3, total: 3, text: "" },
            ]
        }

        function test_photo_count(data) {
            const rows = []
            for (let i = 0; i < data.shown; ++i) rows.push({ name: "p" + i + ".jpg" })
            LibraryState.grid_items.set_rows(rows)
            LibraryState.photo_count = data.total
            LibraryState.reading_folder = data.reading
            compare(part("photo_count").text, data.text)
        }

        function test_row_fills_the_width() {
            compare(toolbar.implicitHeight, 50)
            const larger = part("larger_thumbnails_button")
            compare(larger.x + larger.width, 1000 - 12)
            compare([part("search_box").x, part("search_box").width], [12, 220])
            compare(part("sort_direction_button").width, 30)
            for (const name of ["search_box", "type_menu_button", "sort_direction_button", "smaller_thumbnails_button"])
                compare([part(name).y, part(name).height], [10, 30])
        }

        function test_the_view_hosts_it_and_keeps_the_size_step() {
            verify(!findChild(view, "library_toolbar"))
            LibraryState.folder = "/photos"
            const bar = findChild(view, "library_toolbar")
            verify(bar)
            compare([bar.width, bar.height], [1000, 50])
            compare(view.size_step, 1)
            mouseClick(findChild(bar, "larger_thumbnails_button"))
            mouseClick(findChild(bar, "larger_thumbnails_button"))
            compare(view.size_step, 3)
            compare(findChild(view, "library_grid").size_step, 3)
            verify(!findChild(bar, "larger_thumbnails_button").active)
            // The view's step reaches the buttons too, and outlives the toolbar.
            view.size_step = 0
            verify(!findChild(bar, "smaller_thumbnails_button").active)
            LibraryState.folder = ""
            tryVerify(() => !findChild(view, "library_toolbar"))
            LibraryState.folder = "/photos"
            tryVerify(() => findChild(view, "library_toolbar") !== null)
            compare(findChild(view, "library_toolbar").thumbnail_size, 0)
            compare(Calls.calls().filter(c => !c.startsWith("LibraryState.set_visible_range")), [])
        }
    }
}
