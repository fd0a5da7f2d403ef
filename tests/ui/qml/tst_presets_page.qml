import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Settings

// The Presets page over the real globals; the editor's side is the recorder.
Item {
    id: root
    width: 700
    height: 800

    PresetsPage {
        id: page
        x: 28
        width: 500
    }

    // What the pending name was when the deletion was asked for.
    Connections {
        target: SettingsState
        function onPending_delete_preset_changed() { Calls.note("pending=" + SettingsState.pending_delete_preset) }
    }

    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    TestCase {
        name: "PresetsPage"
        when: windowShown

        function presets(names) { SettingsState.user_presets.set_rows(names) }
        function panel() { return page.list_panel.item }
        function row(i) { return panel().row_at(i) }

        function init() {
            SettingsState.pending_delete_preset = ""
            SettingsState.presets_folder = "/home/someone/.config/vantrel/Presets"
            SettingsState.can_reveal_folders = true
            SettingsState.can_choose_files = true
            presets(["Warm", "Cool"])
            Calls.start_settings_pages()
        }

        function cleanup() {
            SettingsState.pending_delete_preset = ""
            presets([])
        }

        function test_only_one_row_confirms_at_a_time() {
            mouseClick(find(row(0), "trash_button"))
            verify(row(0).confirming)
            verify(find(row(0), "question") !== null)
            compare(find(row(0), "trash_button"), null)
            mouseClick(find(row(1), "trash_button"))
            verify(!row(0).confirming)
            verify(row(1).confirming)
            compare(find(row(0), "question"), null)
            // Cancel ends it and asks for nothing.
            mouseClick(find(row(1), "cancel_button"))
            verify(!row(1).confirming)
            compare(SettingsState.pending_delete_preset, "")
            compare(Calls.calls(), ["pending=Warm", "pending=Cool", "pending="])
        }

        function test_delete_clears_the_question_first_and_asks_once() {
            mouseClick(find(row(1), "trash_button"))
            Calls.clear()
            mouseClick(find(row(1), "delete_button"))
            compare(Calls.calls(), ["pending=", "SettingsState.delete_preset(Cool)"])
            // The row stays, at rest, until the editor's list drops it.
            verify(!row(1).confirming)
            compare(panel().count, 2)
        }

        function test_names_compare_exactly() {
            presets(["Warm", "warm", "Warm "])
            SettingsState.pending_delete_preset = "warm"
            verify(!row(0).confirming)
            verify(row(1).confirming)
            verify(!row(2).confirming)
            // A row made for the pending name starts confirming.
            presets(["Warm", "Cool", "warm"])
            verify(row(2).confirming)
        }

        function test_confirming_tints_red_and_shrinks_the_name() {
            const name = find(row(0), "name")
            const resting = name.width
            compare(resting, 500 - 2 - 12 - 8 - 30 - 6)
            SettingsState.pending_delete_preset = "Warm"
            verify(name.width < resting)
            const background = find(row(0), "row_background")
            compare(background.color, Qt.rgba(1, 0x5c / 255, 0x6c / 255, 20 / 255))
            PlatformState.alternate_palette = true
            compare(background.color, Qt.rgba(0xec / 255, 0x67 / 255, 0x70 / 255, 20 / 255))
            compare(find(row(0), "question").color, Qt.color("#f09098"))
            PlatformState.alternate_palette = false
        }

        function test_every_row_but_the_last_has_a_divider() {
            presets(["A", "B", "C"])
            verify(find(row(0), "divider").visible)
            verify(find(row(1), "divider").visible)
            verify(!find(row(2), "divider").visible)
            // Dropping the last row gives the new last one none.
            presets(["A", "B"])
            verify(!find(row(1), "divider").visible)
            compare(row(1).y, 40)
        }

        function test_panel_height_and_scroll_bar_data() {
            return [
                { tag: "one", rows: 1, height: 42, bar: false },
                { tag: "five", rows: 5, height: 202, bar: false },
                { tag: "six", rows: 6, height: 222, bar: true, handle: 220 * 214 / 240 },
                { tag: "hundred", rows: 100, height: 222, bar: true, handle: 24 },
            ]
        }

        function test_panel_height_and_scroll_bar(data) {
            const names = []
            for (let i = 0; i < data.rows; ++i) names.push("Preset " + i)
            presets(names)
            compare(page.list_panel.height, data.height)
            const bar = panel().scroll_bar
            compare(bar.geometry.shown, data.bar)
            if (data.bar) fuzzyCompare(bar.geometry.handle_length, data.handle, 0.01)
            compare(page.layout_info.preferred, page.folder_row_y + page.folder_row_height)
        }

        function test_a_long_list_scrolls_inside_its_frame() {
            const names = []
            for (let i = 0; i < 8; ++i) names.push("Preset " + i)
            presets(names)
            const list = panel().list
            const bar = panel().scroll_bar
            compare(list.contentHeight, 320)
            compare(list.height, 220)
            verify(!bar.scrolling)
            // The wheel scrolls the rows and wakes the bar.
            mouseWheel(list, 50, 50, 0, -120)
            tryVerify(() => list.contentY > 0)
            verify(bar.scrolling)
            // Dragging the track by the handle's whole travel reaches the end and no further.
            const track = find(bar, "scroll_track")
            const travel = 214 - 220 * 214 / 320
            mousePress(track, 4, 10)
            mouseMove(track, 4, 10 + travel / 2)
            mouseMove(track, 4, 10 + travel + 30)
            mouseRelease(track, 4, 10 + travel + 30)
            fuzzyCompare(list.contentY, 100, 0.5)
            // A confirmation in a row scrolled into view works as anywhere else.
            mouseClick(find(row(7), "trash_button"))
            verify(row(7).confirming)
        }

        function test_note_and_list_swap_with_the_model() {
            verify(page.list_panel.item !== null)
            compare(page.empty_note.item, null)
            presets([])
            compare(page.list_panel.item, null)
            verify(page.empty_note.item !== null)
            compare(page.empty_note.item.text, "No presets yet. Save one from the preset picker.")
            compare(page.empty_note.y, find(page, "section_title").height + 8)
            compare(page.layout_info.preferred, page.folder_row_y + page.folder_row_height)
            presets(["New"])
            verify(page.list_panel.item !== null)
            compare(page.empty_note.item, null)
        }

        function test_folder_line_follows_its_flags() {
            const show = find(page, "show_button")
            const imp = find(page, "import_button")
            mouseClick(show)
            mouseClick(imp)
            compare(Calls.calls(), ["SettingsState.open_presets_folder()", "SettingsState.import_preset()"])
            // Buttons right-aligned, 6 px apart; the path 3 px under its label.
            const right = imp.mapToItem(page, imp.width, 0).x
            compare(right, page.width)
            compare(imp.mapToItem(page, 0, 0).x - show.mapToItem(page, show.width, 0).x, 6)
            const path = find(page, "folder_path")
            verify(path.item !== null)
            compare(path.y, find(page, "folder_row").children[0].y + find(page, "folder_row").children[0].height + 3)
            SettingsState.can_reveal_folders = false
            compare(find(page, "show_button"), null)
            SettingsState.can_choose_files = false
            compare(find(page, "import_button"), null)
            compare(page.folder_width, page.width - 16)
            compare(page.layout_info.preferred, page.folder_row_y + page.folder_row_height)
            SettingsState.presets_folder = ""
            compare(find(page, "folder_path").item, null)
            compare(page.layout_info.preferred, page.folder_row_y + page.folder_row_height)
        }

        function test_a_long_path_wraps_and_the_page_grows() {
            const before = page.layout_info.preferred
            SettingsState.presets_folder = "/home/someone/with/a/rather/long/folder/path/that/cannot/fit/on/one/line/beside/the/buttons/Presets"
            verify(page.layout_info.preferred > before)
            compare(page.layout_info.preferred, page.folder_row_y + page.folder_row_height)
        }
    }
}
