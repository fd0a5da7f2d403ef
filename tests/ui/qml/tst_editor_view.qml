import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Canvas

Item {
    id: test
    width: 1400
    height: 900

    EditorView {
        id: view
        width: 1400
        height: 900
        photo_name: "beach.jpg"
        onOpen_photo: opened.count += 1
    }
    QtObject { id: opened; property int count: 0 }

    TestCase {
        name: "EditorView"
        when: windowShown

        function init() {
            Calls.start_canvas()
            Calls.start_keymap()
            view.photo_state = 0
            view.photo_ready = Qt.binding(() => view.view_state === 3)
            view.develop_panel_width = 0
            view.bottom_band_height = 0
            view.tall_rows = false
            view.open_error = ""
            view.photo_editable = false
            view.folder_open = false
            view.show_filmstrip = true
            CropState.tool_open = false
            HealState.tool_active = false
            LibraryState.photo_count = 0
            EditorState.navigator_visible = true
            EditorState.navigator_width = 200
            EditorState.navigator_height = 150
            EditorState.navigator_view_x = 0
            EditorState.navigator_view_y = 0
            EditorState.navigator_view_width = 200
            EditorState.navigator_view_height = 150
            EditorState.shooting_info.set_rows([])
            Calls.clear()
        }

        function place(name) { return findChild(view, name) }

        function test_regions_by_state_data() {
            return [
                { tag: "no photo", state: 0, empty: true, loading: false, bar: false, ready: false },
                { tag: "opening", state: 1, empty: false, loading: true, bar: false, ready: false },
                { tag: "preview", state: 2, empty: false, loading: false, bar: true, ready: false },
                { tag: "loaded", state: 3, empty: false, loading: false, bar: true, ready: true },
            ]
        }

        function test_regions_by_state(data) {
            view.photo_state = data.state
            compare(place("empty_state_place").item !== null, data.empty)
            compare(place("loading_place").item !== null, data.loading)
            compare(place("zoom_bar_place").item !== null, data.bar)
            compare(place("navigator_place").item !== null, data.ready)
            compare(place("pointer_layer_place").item !== null, data.ready)
            compare(place("histogram_wrapper").visible, data.ready)
            tryCompare(place("viewport_layer"), "opacity", data.ready ? 1 : 0)
        }

        function test_crop_hides_bar_and_histogram_heal_only_histogram() {
            view.photo_state = 3
            CropState.tool_open = true
            verify(place("zoom_bar_place").item === null)
            verify(!place("histogram_wrapper").visible)
            CropState.tool_open = false
            HealState.tool_active = true
            verify(place("zoom_bar_place").item !== null)
            verify(!place("histogram_wrapper").visible)
            HealState.tool_active = false
            verify(place("histogram_wrapper").visible)
        }

        function test_photo_fades_in_and_out() {
            const layer = place("viewport_layer")
            view.photo_state = 3
            verify(layer.opacity < 1)  // animated, not a jump
            tryCompare(layer, "opacity", 1)
            view.photo_state = 0
            tryCompare(layer, "opacity", 0)
        }

        function test_histogram_place_follows_the_canvas() {
            view.photo_state = 3
            view.develop_panel_width = 324
            const panel = findChild(place("histogram_wrapper"), "histogram_frame").parent
            compare(panel.x, 806)
            compare(panel.y, 900 - panel.height - 18)
            view.develop_panel_width = 700  // 700 free: lifted to 66
            compare(panel.y, 900 - panel.height - 66)
            EditorState.shooting_info.set_rows(["ISO 200", "35 mm", "ƒ/2.8", "1/250 s"])
            const labels = findChild(panel, "shooting_info_place").item
            verify(labels !== null)
            // A canvas this narrow leaves the box out: the shooting row alone.
            verify(!findChild(panel, "histogram_box").visible)
            compare(panel.height, 8 + labels.height + 7)
            view.develop_panel_width = 324
            verify(findChild(panel, "histogram_box").visible)
            compare(panel.height, 8 + 84 + 6 + labels.height + 7)
        }

        function test_navigator_shades_at_edges_and_full_cover() {
            view.photo_state = 3
            const nav = place("navigator_place").item
            compare(findChild(nav, "navigator_shade_top").height, 0)
            compare(findChild(nav, "navigator_shade_bottom").height, 0)
            compare(findChild(nav, "navigator_shade_left").width, 0)
            compare(findChild(nav, "navigator_shade_right").width, 0)
            EditorState.navigator_view_x = 120
            EditorState.navigator_view_width = 80
            EditorState.navigator_view_height = 100
            compare(findChild(nav, "navigator_shade_right").width, 0)
            compare(findChild(nav, "navigator_shade_left").width, 120)
            compare(findChild(nav, "navigator_shade_bottom").y, 100)
            compare(findChild(nav, "navigator_shade_bottom").height, 50)
        }

        function test_navigator_drag_phases() {
            view.photo_state = 3
            const touch = findChild(place("navigator_place").item, "navigator_touch")
            mousePress(touch, 10, 20)
            mouseMove(touch, 30, 40)
            mouseRelease(touch, 30, 40)
            const calls = Calls.calls()
            compare(calls[0], "EditorState.navigator_pointer(10, 0, 20)")
            verify(calls.indexOf("EditorState.navigator_pointer(30, 1, 40)") > 0)
            compare(calls[calls.length - 1], "EditorState.navigator_pointer(30, 2, 40)")
            verify(calls.every(c => !c.startsWith("EditorState.pan")))
        }

        // Other buttons stop on the navigator: they neither move the view nor reach the canvas.
        function test_navigator_keeps_every_button_and_only_the_left_moves_the_view() {
            view.photo_state = 3
            const touch = findChild(place("navigator_place").item, "navigator_touch")
            for (const button of [Qt.RightButton, Qt.MiddleButton]) {
                mousePress(touch, 10, 20, button)
                mouseMove(touch, 30, 40)
                mouseRelease(touch, 30, 40, button)
            }
            const calls = Calls.calls().filter(c => c.startsWith("EditorState.navigator_pointer")
                                                    || c.startsWith("EditorState.pan"))
            compare(calls, [])
        }

        function test_faded_out_navigator_lets_the_canvas_take_drags() {
            EditorState.navigator_visible = false
            view.photo_state = 3
            const nav = place("navigator_place").item
            tryCompare(nav, "opacity", 0)
            mousePress(view, 50, 50)
            mouseMove(view, 60, 55)
            mouseRelease(view, 60, 55)
            const calls = Calls.calls()
            verify(calls.indexOf("EditorState.pan(10, 5)") >= 0, calls.join("; "))
            verify(calls.every(c => !c.startsWith("EditorState.navigator_pointer")))
        }

        function test_double_click_zooms_to_the_point() {
            view.photo_state = 3
            mouseDoubleClickSequence(view, 500, 400)
            verify(Calls.calls().indexOf("EditorState.zoom_toggle_at(500, 400)") >= 0, Calls.calls().join("; "))
        }

        function test_plain_wheel_zooms_shift_wheel_pans() {
            view.photo_state = 3
            mouseWheel(view, 500, 400, 0, 500)
            compare(Calls.calls()[0], "EditorState.zoom(" + Math.fround(Math.pow(1.0014, 120)).toPrecision(7).replace(/0+$/, "") + ", 500, 400)")
            Calls.clear()
            mouseWheel(view, 500, 400, 0, 120, Qt.NoButton, Qt.ShiftModifier)
            verify(Calls.calls()[0].startsWith("EditorState.pan("), Calls.calls().join("; "))
        }

        // The editor prefers panning: plain turns pan, Ctrl zooms.
        function test_prefer_pan_makes_plain_turns_pan() {
            view.photo_state = 3
            EditorState.prefer_pan = true
            mouseWheel(view, 500, 400, 0, 120)
            verify(Calls.calls()[0].startsWith("EditorState.pan("), Calls.calls().join("; "))
            Calls.clear()
            mouseWheel(view, 500, 400, 0, 120, Qt.NoButton, Qt.ControlModifier)
            verify(Calls.calls()[0].startsWith("EditorState.zoom("), Calls.calls().join("; "))
            EditorState.prefer_pan = false
        }

        function test_pinch_zoom_can_be_switched_off() {
            view.photo_state = 3
            const pinch = findChild(place("pointer_layer_place").item, "pinch")
            verify(pinch.enabled)
            SettingsState.pinch_zoom_disabled = true
            verify(!pinch.enabled)
            SettingsState.pinch_zoom_disabled = false
            verify(pinch.enabled)
        }

        function test_zoom_bar_filmstrip_toggle() {
            view.photo_state = 3
            const bar = place("zoom_bar_place").item
            const without = bar.width
            verify(!findChild(bar, "filmstrip_button").visible)
            view.folder_open = true
            LibraryState.photo_count = 4
            const toggle = findChild(bar, "filmstrip_button")
            verify(toggle.visible)
            tryCompare(bar, "width", without + 43)
            compare(bar.x, (view.width - bar.width) / 2)
            compare(toggle.tooltip, "Hide the filmstrip")
            mouseClick(toggle)
            compare(view.show_filmstrip, false)
            compare(toggle.tooltip, "Show the filmstrip")
        }

        function test_zoom_bar_clicks_send_the_negation() {
            view.photo_state = 2
            const bar = place("zoom_bar_place").item
            compare(findChild(bar, "zoom_value").text, "Fit")
            verify(findChild(bar, "zoom_value_cell").width >= 52)
            mouseClick(findChild(bar, "show_original_button"))
            mouseClick(findChild(bar, "show_original_button"))
            mouseClick(findChild(bar, "clipping_button"))
            mouseClick(findChild(bar, "zoom_out_button"))
            mouseClick(findChild(bar, "zoom_in_button"))
            mouseClick(findChild(bar, "fit_button"))
            mouseClick(findChild(bar, "actual_size_button"))
            compare(Calls.calls(), ["EditorState.set_show_original(1)", "EditorState.set_show_original(0)",
                                    "EditorState.set_show_clipping(true)", "EditorState.zoom_step(false)",
                                    "EditorState.zoom_step(true)",
                                    "EditorState.zoom_fit()", "EditorState.zoom_actual_size()"])
            mouseClick(findChild(bar, "clipping_button"))  // back to off for the other tests
        }

        function test_empty_state_parts() {
            const empty = place("empty_state_place").item
            verify(findChild(empty, "open_photo_place").item !== null)
            verify(findChild(empty, "hint_place").item !== null)
            // The keys as the Keyboard page and the File menu write them, not "Ctrl-o".
            compare(findChild(empty, "hint_key").key, "Ctrl+O")
            verify(findChild(empty, "notice_place").item === null)
            mouseClick(findChild(empty, "open_folder_button"))
            compare(Calls.calls(), ["LibraryState.open_folder_clicked()"])
            const before = opened.count
            mouseClick(findChild(empty, "open_photo_place").item)
            compare(opened.count, before + 1)
            view.tall_rows = true
            verify(findChild(empty, "open_photo_place").item === null)
            verify(findChild(empty, "hint_place").item === null)
        }

        function test_no_key_no_hint() {
            verify(WindowState.open_folder_shortcut.keys !== "")
            let none = WindowState.open_folder_shortcut
            none.keys = ""
            WindowState.open_folder_shortcut = none
            verify(findChild(place("empty_state_place").item, "hint_place").item === null)
            Calls.start_keymap()
            verify(findChild(place("empty_state_place").item, "hint_place").item !== null)
        }

        function test_long_notice_fills_the_width_on_one_line() {
            view.open_error = "Couldn't open " + "x".repeat(400) + ".jpg: unreadable"
            const box = findChild(place("empty_state_place").item, "notice_box")
            compare(box.width, view.width)
            compare(box.x, 0)
            compare(findChild(box, "notice_text").lineCount, 1)
            view.open_error = "Couldn't open a.jpg: unreadable"
            verify(box.width < view.width)
        }

        function test_loading_overlay_centred() {
            view.photo_state = 1
            const overlay = place("loading_place").item
            const text = findChild(overlay, "loading_text")
            compare(text.text, "Loading beach.jpg")
            const spinner = findChild(overlay, "loading_spinner")
            compare(spinner.y, (900 - (36 + 14 + text.implicitHeight)) / 2)
            compare(spinner.x, (1400 - 36) / 2)
        }

        function test_histogram_box_resize_is_reported_and_followed() {
            view.photo_state = 3
            view.develop_panel_width = 324
            const panel = findChild(place("histogram_wrapper"), "histogram_frame").parent
            view.histogram_box_height = 120
            compare(Calls.calls(), ["EditorState.histogram_resized()"])
            view.histogram_box_width = 320
            compare(Calls.calls().length, 2)
            compare(panel.width, 336)
            compare(panel.height, 8 + 120 + 8)
            compare(panel.x, 1400 - 324 - 336 - 14)
            compare(findChild(panel, "histogram_box").width, 320)
            compare(findChild(panel, "histogram_image").height, 120)
            view.histogram_box_width = 240
            view.histogram_box_height = 84
            compare(panel.x, 806)
        }

        function test_size_changes_are_reported() {
            view.width = 1300
            compare(Calls.calls(), ["EditorState.view_resized(1300, 900)"])
            view.width = 1400
        }
    }
}
