import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The window's chrome with the real globals: the panel notice, the export card, the status bar,
// the rounded background, the in-window menu bar and the edges, each made and dropped with its
// condition and kept while it holds.
Item {
    id: test
    width: 100
    height: 100

    Component { id: window_component; MainWindow {} }

    TestCase {
        name: "WindowChrome"
        when: windowShown

        property var w: null

        function init() {
            wait(0)
            w = createTemporaryObject(window_component, null)
            w.visible = true
            Calls.start(w)
            verify(waitForRendering(w.contentItem))
        }

        function cleanup() {
            w = null
            KeymapState.window_radius = 0
            DialogsState.export_running = false
            DialogsState.stop_export_prompt_open = false
            DialogsState.export_stopping = false
            DialogsState.export_progress = 0
            DialogsState.export_progress_text = ""
            EditorState.show_original = false
        }

        function slot(name) {
            const found = findChild(w.contentItem, name)
            verify(found !== null, name)
            return found
        }
        function part(item, name) {
            const found = findChild(item, name)
            verify(found !== null, name)
            return found
        }

        function editor_with_photo() {
            w.editor_showing = true
            w.photo_state = 3
        }

        function test_notice_card_is_kept_while_its_text_changes() {
            editor_with_photo()
            verify(!slot("activity_place").item)
            w.activity_text = "Developing DSCF0042.RAF\u2026"
            const card = slot("activity_place").item
            verify(card !== null)
            compare(part(card, "notice_text").text, "Developing DSCF0042.RAF\u2026")
            w.activity_text = "Applying the preset\u2026"
            compare(slot("activity_place").item, card, "the same card, re-laid out")
            compare(part(card, "notice_text").text, "Applying the preset\u2026")
            w.activity_text = ""
            compare(slot("activity_place").item, null)
        }

        function test_notice_card_geometry_and_spinner() {
            editor_with_photo()
            w.activity_text = "Developing"
            const card = slot("activity_place").item
            const backdrop_height = w.tool_panel_height
            compare(card.height, backdrop_height)
            const box = part(card, "notice_card")
            compare(box.width, 268)
            compare(box.x, 16)
            verify(part(card, "notice_spinner").item !== null)
            // One line, centred in the backdrop.
            fuzzyCompare(box.y + box.height / 2, 16 + (backdrop_height - 32) / 2, 0.01)
            EditorState.show_original = true
            compare(part(card, "notice_spinner").item, null)
            compare(part(card, "notice_text").y, 16)
            // A very long text keeps every line: the card grows past the backdrop's margins and
            // its top stays 16 from the panel's.
            w.activity_text = "Developing the photo with its saved edit. ".repeat(80)
            const text = part(card, "notice_text")
            verify(text.implicitHeight > backdrop_height)
            compare(box.height, 16 + text.implicitHeight + 16)
            compare(box.y, 16)
            verify(text.y + text.height <= box.height - 16 + 0.5, "no line is cut")
        }

        function test_wheel_over_the_notice_reaches_nothing_beneath() {
            editor_with_photo()
            const box = findChild(w.contentItem, "develop_box")
            const sections = findChild(w.contentItem, "develop_scroll")
            // Without the notice a wheel over the panel scrolls its section column.
            sections.contentY = 0
            mouseWheel(box, 150, 200, 0, -120)
            const reached = sections.contentY
            sections.contentY = 0
            w.activity_text = "Developing"
            const catcher = part(slot("activity_place").item, "notice_input_catcher")
            Calls.clear()
            mouseWheel(catcher, 150, 200, 0, -120)
            mouseClick(catcher, 150, 200)
            compare(Calls.calls(), [])
            compare(sections.contentY, 0, "the wheel scrolled the panel under the notice")
            verify(reached > 0, "the panel alone lets the wheel through")
        }

        function test_export_card_comes_and_goes_with_the_export() {
            verify(!slot("export_status_place").item)
            DialogsState.export_running = true
            DialogsState.export_progress_text = "3 of 12 \u00b7 DSCF0042.RAF"
            DialogsState.export_progress = 0.25
            const card = slot("export_status_place").item
            verify(card !== null)
            compare(part(card, "export_title").text, "Exporting photos")
            compare(part(card, "export_detail").text, "3 of 12 \u00b7 DSCF0042.RAF")
            compare(card.x, 16)
            compare(card.width, 300)
            compare(card.y + card.height, w.height - 16)
            // A long detail line is cut with an ellipsis and leaves the button its width.
            const stop_width = part(card, "stop_button").width
            DialogsState.export_progress_text = "3 of 12 \u00b7 " + "DSCF0042_with_a_very_long_name".repeat(6) + ".RAF"
            verify(part(card, "export_detail").truncated)
            compare(part(card, "stop_button").width, stop_width)
            DialogsState.export_progress_text = "3 of 12 \u00b7 DSCF0042.RAF"
            const bar = part(card, "export_progress_bar")
            compare([bar.x, bar.width, bar.height], [12, 276, 4])
            compare(bar.color, Qt.color("#2a2a25"))
            DialogsState.export_progress = 1.7
            compare(bar.shown_fraction, 1)
            DialogsState.export_progress = -0.5
            compare(bar.shown_fraction, 0)
            DialogsState.export_running = false
            compare(slot("export_status_place").item, null)
        }

        function test_export_card_moves_up_over_the_status_bar() {
            DialogsState.export_running = true
            const card = slot("export_status_place").item
            w.show_status_bar = true
            compare(card.y + card.height, w.height - 42)
        }

        function test_stop_asks_once_and_is_off_while_paused() {
            DialogsState.export_running = true
            const card = slot("export_status_place").item
            const stop = part(card, "stop_button")
            Calls.clear()
            mouseClick(stop)
            compare(Calls.calls(), ["DialogsState.ask_stop_export()"])
            // The handler pauses the export: the card says so and the button is off.
            DialogsState.stop_export_prompt_open = true
            compare(part(card, "export_title").text, "Export paused")
            verify(!stop.enabled)
            mouseClick(stop)
            compare(Calls.calls(), ["DialogsState.ask_stop_export()"])
            DialogsState.stop_export_prompt_open = false
            verify(stop.enabled)
            compare(slot("export_status_place").item, card, "pausing kept the card")
            // Answered with a stop, the prompt goes and the card says the export is stopping,
            // with nothing more to stop, until the export's report ends it.
            DialogsState.stop_export_prompt_open = true
            DialogsState.export_stopping = true
            DialogsState.stop_export_prompt_open = false
            compare(part(card, "export_title").text, "Stopping the export…")
            verify(!stop.enabled)
            mouseClick(stop)
            compare(Calls.calls(), ["DialogsState.ask_stop_export()"])
            DialogsState.export_stopping = false
        }

        function test_the_greyed_stop_keeps_its_clicks_from_what_lies_beneath() {
            editor_with_photo()
            DialogsState.export_running = true
            DialogsState.export_stopping = true
            const stop = part(slot("export_status_place").item, "stop_button")
            verify(!stop.enabled)
            Calls.clear()
            mouseClick(stop)
            mouseDoubleClickSequence(stop)
            mouseWheel(stop, stop.width / 2, stop.height / 2, 0, -120)
            compare(Calls.calls(), [])
        }

        function test_input_on_the_card_beside_the_button_passes_through() {
            editor_with_photo()
            DialogsState.export_running = true
            const card = slot("export_status_place").item
            Calls.clear()
            mouseWheel(card, 40, 20, 0, -120)
            verify(Calls.calls().length > 0, "the canvas beneath got the wheel")
            Calls.clear()
            mouseClick(card, 40, 20)
            compare(Calls.calls().filter(c => c.startsWith("DialogsState")), [])
        }

        function test_status_bar_follows_its_flag() {
            verify(!slot("foot_bar_place").item)
            w.show_status_bar = true
            const bar = slot("foot_bar_place").item
            verify(bar !== null)
            compare(bar.height, 26)
            compare(slot("foot_bar_place").y, w.height - 26)
            compare(part(bar, "build_badge").item, null)
            w.development_build = true
            compare(part(bar, "build_badge").item.text, "DEVELOPMENT BUILD")
            compare(part(bar, "zoom_label").item, null)
            w.photo_state = 3
            compare(part(bar, "zoom_label").item.text, EditorState.zoom_text)
            w.status_text = "Exporting 3 of 12 (DSCF0042.RAF)\u2026"
            compare(part(bar, "status_message").text, "Exporting 3 of 12 (DSCF0042.RAF)\u2026")
            compare(part(bar, "activity_dot").color, Qt.color("#858277"))
            w.frame_rate_active = true
            w.frame_rate_text = "60 FPS"
            compare(part(bar, "activity_dot").color, PlatformState.green)
            compare(part(bar, "activity_text").text, "60 FPS")
            // A long message ends in an ellipsis; the zoom label's leaving gives the message its room.
            const message = part(bar, "status_message")
            w.status_text = "Exported DSCF0042.RAF to /home/someone/Pictures/Exports/2026/December/Trip ".repeat(12)
            verify(message.truncated)
            const with_zoom = message.width
            const zoom_width = part(bar, "zoom_label").item.implicitWidth
            verify(zoom_width > 0)
            w.photo_state = 2
            compare(part(bar, "zoom_label").item, null)
            compare(message.width, with_zoom + zoom_width + 16)
            w.show_status_bar = false
            compare(slot("foot_bar_place").item, null)
        }

        function test_rounded_background_and_edges_follow_the_window_state() {
            KeymapState.window_radius = 10
            const background = slot("status_bar_slot").item
            verify(background !== null)
            compare(background.radius, 10)
            compare(background.color, Qt.color("#10100e"))
            verify(slot("edge_areas_place").item !== null)
            // Maximised: square, no background item, no edges.
            KeymapState.window_radius = 0
            w.window_maximized = true
            compare(slot("status_bar_slot").item, null)
            compare(slot("edge_areas_place").item, null)
            w.window_maximized = false
            w.window_full_screen = true
            compare(slot("edge_areas_place").item, null)
            w.window_full_screen = false
            verify(slot("edge_areas_place").item !== null)
        }

        function test_only_a_left_press_on_an_edge_starts_a_resize() {
            TestProbe.install_refusing_chrome(w)
            const frame = slot("edge_areas_place").item
            const top_right = part(frame, "resize_handle_4")
            mousePress(top_right, 2, 2, Qt.RightButton)
            mouseRelease(top_right, 2, 2, Qt.RightButton)
            mousePress(top_right, 2, 2, Qt.MiddleButton)
            mouseRelease(top_right, 2, 2, Qt.MiddleButton)
            compare(TestProbe.resize_requests(), [])
            // The window system gets the edge's own direction: top and right for the corner.
            mousePress(top_right, 2, 2, Qt.LeftButton)
            mouseRelease(top_right, 2, 2, Qt.LeftButton)
            compare(TestProbe.resize_requests(), [Qt.TopEdge | Qt.RightEdge])
            mousePress(part(frame, "resize_handle_3"), 2, 100, Qt.LeftButton)
            compare(TestProbe.resize_requests(), [Qt.TopEdge | Qt.RightEdge, Qt.LeftEdge])
            verify(TestProbe.logged("vantrel::window::chrome", "Window resize failed: refused by the test"))
        }

        function test_filmstrip_slot_is_empty_at_reveal_zero() {
            compare(w.filmstrip_reveal, 0)
            compare(slot("filmstrip_place").item, null)
        }

        function test_menu_bar_row_shows_the_four_menus() {
            compare(slot("menu_bar_place").item, null)
            w.use_menu_bar = true
            const bar = slot("menu_bar_place").item
            verify(bar !== null)
            compare(bar.count, 4)
            compare([bar.menuAt(0).title, bar.menuAt(1).title, bar.menuAt(2).title, bar.menuAt(3).title],
                    ["File", "Edit", "View", "Photo"])
            compare(bar.menuAt(0).count, 7)
            compare(bar.menuAt(3).itemAt(4).text, "Reset All Adjustments")
            verify(!bar.menuAt(3).itemAt(4).enabled)
            w.use_menu_bar = false
            compare(slot("menu_bar_place").item, null)
        }

        function test_a_change_that_moves_no_condition_keeps_every_part() {
            KeymapState.window_radius = 10
            w.show_status_bar = true
            DialogsState.export_running = true
            const names = ["status_bar_slot", "foot_bar_place", "export_status_place", "edge_areas_place"]
            const before = names.map(n => slot(n).item)
            w.width = 1200
            w.frame_rate_text = "30 FPS"
            DialogsState.export_progress = 0.5
            KeymapState.window_radius = 8
            compare(names.map(n => slot(n).item), before)
        }
    }
}
