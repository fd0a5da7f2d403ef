import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Titlebar

// The title bar on its own, with the real globals: drag and double-click, the view switch,
// tag chips, the file-info button, history and the rating strip's hover preview.
Item {
    id: test
    width: 1280
    height: 200

    TitleBarContent {
        id: bar
        width: test.width
        height: 48
        photo_stem: "IMG_0042"
        photo_details: ["RAW", "ISO 200", "f/2.8"]
        engine_notice: "Decoded with the fallback engine"
        photo_ready: true
        photo_editable: true
        window_active: true
    }

    SignalSpy { id: drags; target: bar; signalName: "start_window_drag" }
    SignalSpy { id: maximizes; target: bar; signalName: "toggle_maximized" }
    SignalSpy { id: editors; target: bar; signalName: "show_editor" }

    TestCase {
        name: "TitleBar"
        when: windowShown

        // The shortcut texts as the window set-up publishes them.
        function initTestCase() { Calls.start_keymap() }

        function find(item, name) {
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = find(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        function count(item, name) {
            let n = item.objectName === name ? 1 : 0
            for (let i = 0; i < item.children.length; ++i)
                n += count(item.children[i], name)
            return n
        }

        function init() {
            bar.use_system_frame = false
            bar.library_showing = false
            LibraryState.focus_index = -1
            LibraryState.photo_rating = 0
            HistoryState.panel_open = false
            DialogsState.file_info_open = false
            SettingsState.settings_open = false
            drags.clear()
            maximizes.clear()
            editors.clear()
            mouseMove(test, 5, 150)
        }

        function gap_point() {
            const history = find(bar, "history_group")
            return history.mapToItem(bar, -40, 24)
        }

        function test_reports_its_limits_to_the_window() {
            compare(bar.minimum_height, 48)
            compare(bar.maximum_height, 48)
            compare(bar.implicitHeight, 48)
            verify(!isFinite(bar.maximum_width))
            const develop = bar.minimum_width
            verify(develop > 0 && develop <= bar.implicitWidth)
            // The Library view drops the photo bar and the history buttons, so the bar needs less.
            bar.library_showing = true
            verify(bar.minimum_width < develop)
            bar.library_showing = false
            compare(bar.minimum_width, develop)
            // Hidden window buttons drop the 138 px caption group and pad 12 at the right.
            bar.use_system_frame = true
            compare(bar.minimum_width, develop - 138 - 12 + 12)
        }

        function test_pressing_a_light_darkens_only_that_light() {
            bar.traffic_lights = true
            const close = find(bar, "close_light")
            const zoom = find(bar, "zoom_light")
            verify(close !== null && zoom !== null)
            const rest = close.color.toString()
            const zoom_rest = zoom.color.toString()
            mousePress(close, 6, 6)
            compare(close.color.toString(), Qt.darker(close.base, 1.2).toString())
            verify(close.color.toString() !== rest)
            compare(zoom.color.toString(), zoom_rest)
            mouseRelease(close, 6, 6)
            compare(close.color.toString(), rest)
            bar.traffic_lights = false
        }

        function test_tooltips_carry_the_actions_own_texts() {
            compare(find(bar, "export_button").tooltip, "Export the photo, or the selected photos")
            const photo_bar = find(bar, "photo_bar")
            compare(photo_bar.file_info_label, "File info")
            compare(photo_bar.pick_label, "Pick")
            compare(photo_bar.reject_label, "Reject")
            const history = find(bar, "history_group")
            compare([history.undo_label, history.redo_label, history.history_label],
                    ["Undo", "Redo", "Edit history"])
            // The keys come from the keymap's records, the first chord of two.
            compare(find(bar, "export_button").shortcut, "Ctrl+E")
            compare([photo_bar.file_info_keys, photo_bar.pick_keys, photo_bar.reject_keys], ["Ctrl+I", "P", "X"])
            compare([history.undo_keys, history.redo_keys, history.history_keys], ["Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Shift+H"])
            compare(WindowState.settings_shortcut.keys, "Ctrl+,")
            compare(WindowState.settings_shortcut.label, "Settings")
        }

        function test_double_click_on_the_gap_toggles_maximize() {
            const p = gap_point()
            mouseDoubleClickSequence(bar, p.x, p.y)
            compare(maximizes.count, 1)
            verify(drags.count >= 1)
        }

        function test_logo_and_buttons_neither_drag_nor_maximize() {
            const logo = find(bar, "logo")
            mouseDoubleClickSequence(logo, 20, 10)
            const settings = find(bar, "settings_button")
            mouseDoubleClickSequence(settings, 15, 15)
            const redo = find(bar, "redo_button")  // disabled: nothing to redo
            mouseDoubleClickSequence(redo, 15, 15)
            compare(maximizes.count, 0)
            compare(drags.count, 0)
            verify(SettingsState.settings_open)
        }

        function test_hidden_window_buttons_disable_the_drag() {
            bar.use_system_frame = true
            const p = gap_point()
            mouseDoubleClickSequence(bar, p.x, p.y)
            compare(drags.count, 0)
            compare(maximizes.count, 0)
            compare(find(bar, "caption_buttons"), null)
        }

        function test_develop_segment_is_inert_without_a_current_photo() {
            bar.library_showing = true
            const develop = find(bar, "develop_segment")
            mouseClick(develop, 50, 14)
            compare(editors.count, 0)
            compare(drags.count, 0)
            const library = find(bar, "library_segment")
            mouseClick(library, 50, 14)  // already selected
            compare(editors.count, 0)
            bar.library_showing = false
            mouseClick(library, 50, 14)
            compare(editors.count, 1)
            compare(editors.signalArguments[0][0], false)
        }

        function test_only_the_first_chip_carries_the_warning_tooltip() {
            compare(count(bar, "warning_tooltip"), 1)
            verify(find(find(bar, "tag_chip_0"), "warning_tooltip") !== null)
            bar.engine_notice = ""
            compare(count(bar, "warning_tooltip"), 0)
            bar.engine_notice = "Decoded with the fallback engine"
        }

        function test_file_info_button_geometry() {
            const info = find(bar, "file_info_button")
            const title = find(bar, "photo_title")
            compare(info.width, 30)
            compare(info.height, 24)
            compare(info.y, 12)
            const icon = find(info, "file_info_icon")
            compare(icon.x, 7)
            compare(icon.y, 4)
            compare(icon.width, 16)
            compare(icon.height, 16)
            // Packed 8 after the title block; the stars follow 8 after the button.
            compare(find(bar, "rating_stars").x, info.x + 30 + 8)
        }

        function test_profiling_label_follows_the_settings_flag() {
            const place = find(bar, "profiling_label_place")
            SettingsState.profiling_build = false
            compare(place.item, null)
            SettingsState.profiling_build = true
            const label = place.item
            verify(label !== null)
            compare(label.text, "PROFILING BUILD")
            compare(place.y, 22.16)
            compare(label.x, 0)
            compare(label.font.pixelSize, 8)
            compare(label.font.weight, 700)
            compare(label.color, Qt.color("#ff5c6c"))
            PlatformState.alternate_palette = true
            compare(label.color, Qt.color("#ec6770"))
            PlatformState.alternate_palette = false
            SettingsState.profiling_build = false
            compare(place.item, null)
        }

        function test_file_info_button_is_lit_while_its_window_is_open() {
            const info = find(bar, "file_info_button")
            compare(info.color, Qt.rgba(0, 0, 0, 0))
            DialogsState.file_info_open = true
            tryCompare(info, "color", Qt.color("#22221e"))
        }

        function test_history_toggle_flips_the_panel_flag() {
            const history = find(bar, "history_button")
            mouseClick(history, 15, 15)
            verify(HistoryState.panel_open)
            mouseClick(history, 15, 15)
            verify(!HistoryState.panel_open)
        }

        function test_history_buttons_follow_the_editor_state() {
            HistoryState.can_undo = true
            HistoryState.available = false
            verify(!find(bar, "undo_button").enabled)
            HistoryState.available = true
            verify(find(bar, "undo_button").enabled)
            bar.photo_editable = false
            verify(!find(bar, "history_button").enabled)
            bar.photo_editable = true
            HistoryState.can_undo = false
            HistoryState.available = false
        }

        function test_hovering_a_star_previews_its_rating() {
            LibraryState.photo_rating = 3
            const star5 = find(bar, "star_5")
            compare(star5.icon_color, Qt.color("#858277"))
            mouseMove(star5, 9, 11)
            compare(star5.icon_color, Qt.color("#ffd76a"))
            compare(find(bar, "star_3").tooltip, "Clear the rating")
            bar.photo_editable = false
            compare(star5.icon_color, Qt.color("#858277"))
            bar.photo_editable = true
        }

        function test_library_view_drops_the_photo_bar_and_history() {
            bar.library_showing = true
            compare(find(bar, "photo_bar"), null)
            compare(find(bar, "history_group"), null)
        }
    }
}
