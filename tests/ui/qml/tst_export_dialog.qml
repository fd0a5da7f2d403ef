import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Export

Item {
    id: test
    width: 1400
    height: 1000

    // What lies under the dialog: it must see no click and no wheel turn.
    property int clicks_below: 0
    Flickable {
        id: behind
        anchors.fill: parent
        contentHeight: 3000
        MouseArea { anchors.fill: parent; onClicked: test.clicks_below += 1 }
    }

    // As the modal layer hosts it: made while the flag is up, dropped when it falls.
    Loader {
        id: host
        anchors.fill: parent
        active: DialogsState.export_dialog_open
        sourceComponent: ExportDialog { available_width: test.width; available_height: test.height }
    }

    // What the editor fills before it raises the flag.
    function open_photo(width, height) {
        DialogsState.export_photos.set_rows([])
        DialogsState.export_photo_count = 1
        DialogsState.export_batch = false
        DialogsState.export_source_width = width
        DialogsState.export_source_height = height
        DialogsState.export_estimate_ready = false
        DialogsState.export_dialog_open = true
        options_made()
    }
    function open_batch(names) {
        const rows = []
        for (const name of names) rows.push({ name: name })
        DialogsState.export_photos.set_rows(rows)
        DialogsState.export_photo_count = names.length
        DialogsState.export_batch = true
        DialogsState.export_source_width = 0
        DialogsState.export_source_height = 0
        DialogsState.export_estimate_ready = false
        DialogsState.export_dialog_open = true
        options_made()
    }

    // The options column is made after the window, between frames.
    function options_made() { dialog_case.tryVerify(() => host.item && dialog_case.findChild(host.item, "options_panel") !== null) }

    TestCase {
        id: dialog_case
        name: "ExportDialog"
        when: windowShown

        function init() {
            Calls.start_export_dialog()
            SettingsState.export_format = 0
            SettingsState.export_space = 0
            SettingsState.export_jpeg_quality = 95
            SettingsState.export_resize = false
            SettingsState.export_keep_proportions = true
            SettingsState.export_long_edge = 2048
            SettingsState.export_exact_height = 1365
            SettingsState.export_metadata_scope = 0
            DialogsState.export_aspect = 1.5
            test.clicks_below = 0
            test.width = 1400
            test.height = 1000
            behind.contentY = 0
        }

        function cleanup() { DialogsState.export_dialog_open = false }

        function item(name) { return findChild(host.item, name) }
        function text_of(name) { return item(name).text }
        function rect_of(it) { return it.mapToItem(test, 0, 0, it.width, it.height) }

        function test_panel_and_columns_geometry() {
            open_photo(6000, 4000)
            const panel = item("export_panel")
            compare(rect_of(panel), Qt.rect(80, 70, 1240, 860))
            compare(item("options_column").width, 360)
            compare(item("photos_column").width, 1240 - 1 - 360)
            compare(item("photos_column").height, 860)
            // The options: header 48, footer 67 under a 1 px divider, the scroll area between.
            const area = item("options_scroll_area")
            compare(area.y, 48)
            compare(area.width, 360)
            compare(area.height, 860 - 48 - 1 - 67)
            compare(item("options_panel").x, 16)
            compare(item("options_panel").width, 328)
            compare(item("footer").y, 860 - 67)
            compare(item("export_button").y, 16)
            compare(item("export_button").x + item("export_button").width, 360 - 16)
            compare(item("cancel_button").x + item("cancel_button").width + 8, item("export_button").x)
            const close = item("close_button")
            compare(close.x, 360 - 10 - 30)
            compare(close.y, 14)
            // The piece fills the photos' column below the header, 24 px in.
            const slot = item("preview_slot")
            compare(slot.x, 24)
            compare(slot.width, 879 - 48)
            compare(slot.y, 20 + item("photos_header").height + 16)
            compare(slot.y + slot.height, 860 - 24)

            test.width = 900
            test.height = 600
            compare(rect_of(panel), Qt.rect(24, 24, 852, 552))
            fuzzyCompare(item("options_column").width, 340.8, 1e-9)
        }

        function test_texts_follow_the_options() {
            open_photo(6000, 4000)
            compare(text_of("export_title"), "Export")
            compare(text_of("options_title"), "Options")
            compare(text_of("export_summary"), "6000 × 4000 → 6000 × 4000 px · JPEG · sRGB")
            compare(item("export_button").text, "Export…")
            compare(item("cancel_button").text, "Cancel")
            SettingsState.export_resize = true
            compare(text_of("export_summary"), "6000 × 4000 → 2048 × 1365 px · JPEG · sRGB")
            SettingsState.export_format = 1
            SettingsState.export_space = 1
            compare(text_of("export_summary"), "6000 × 4000 → 2048 × 1365 px · PNG · Display P3")
            SettingsState.export_keep_proportions = false
            SettingsState.export_long_edge = 800
            SettingsState.export_exact_height = 800
            compare(text_of("export_summary"), "6000 × 4000 → 800 × 800 px · PNG · Display P3")
            // The open photo's title ignores the count.
            DialogsState.export_photo_count = 7
            compare(text_of("export_title"), "Export")
        }

        function test_estimate_waits_for_its_sample_and_asks_again_on_each_change() {
            open_photo(6000, 4000)
            compare(text_of("estimate"), "")
            compare(Calls.calls(), [])
            SettingsState.export_resize = true
            DialogsState.export_estimate_ready = true
            compare(text_of("estimate"), "≈ 2048 × 1365")
            compare(Calls.calls(), ["DialogsState.estimate_text(0, 95, 2048, 1365)"])
            Calls.clear()
            // The quality goes in truncated; the summary does not change with it.
            const summary = text_of("export_summary")
            SettingsState.export_jpeg_quality = 87.9
            compare(Calls.calls(), ["DialogsState.estimate_text(0, 87, 2048, 1365)"])
            compare(text_of("export_summary"), summary)
            Calls.clear()
            SettingsState.export_format = 2
            compare(Calls.calls(), ["DialogsState.estimate_text(2, 87, 2048, 1365)"])
            // A batch shows no estimate, sample or not.
            DialogsState.export_batch = true
            compare(text_of("estimate"), "")
        }

        function test_batch_texts_and_one_piece_at_a_time() {
            open_batch(["a.jpg"])
            compare(text_of("export_title"), "Export 1 photo")
            compare(text_of("export_summary"), "Full size · JPEG · sRGB")
            compare(item("export_button").text, "Export to…")
            verify(item("photo_list_slot").item !== null)
            compare(item("preview_slot").item, null)
            SettingsState.export_resize = true
            SettingsState.export_long_edge = 1365
            SettingsState.export_exact_height = 2048
            compare(text_of("export_summary"), "Long side 2048 px · JPEG · sRGB")
            DialogsState.export_photos.set_rows([{ name: "a.jpg" }, { name: "b.jpg" }, { name: "c.jpg" }])
            compare(text_of("export_title"), "Export 3 photos")
            // Swapped live: the list goes, the preview comes.
            DialogsState.export_batch = false
            compare(item("photo_list_slot").item, null)
            verify(item("preview_slot").item !== null)
            compare(item("export_button").text, "Export…")
            DialogsState.export_batch = true
            verify(item("photo_list_slot").item !== null)
            compare(item("preview_slot").item, null)
        }

        function test_export_button_needs_photos_in_a_batch() {
            open_batch(["a.jpg", "b.jpg"])
            const button = item("export_button")
            verify(button.enabled)
            DialogsState.export_photos.set_rows([])
            verify(!button.enabled)
            compare(text_of("export_title"), "Export 0 photos")
            mouseClick(button)
            compare(Calls.calls(), [])
            verify(DialogsState.export_dialog_open)
            DialogsState.export_photos.set_rows([{ name: "c.jpg" }])
            verify(button.enabled)
            // The open photo exports without an estimate.
            DialogsState.export_dialog_open = false
            open_photo(300, 200)
            verify(item("export_button").enabled)
        }

        function test_cancel_and_close_store_nothing() {
            open_photo(300, 200)
            mouseClick(item("cancel_button"))
            verify(!DialogsState.export_dialog_open)
            compare(host.item, null)
            open_photo(300, 200)
            mouseClick(item("close_button"))
            verify(!DialogsState.export_dialog_open)
            compare(Calls.calls(), [])
        }

        // The window stays under the chooser the export asks; choosing a destination closes it.
        function test_export_stores_then_starts_and_stays_for_the_chooser() {
            open_batch(["a.jpg"])
            mouseClick(item("export_button"))
            // Each call made with the window still open.
            compare(Calls.calls(), ["SettingsState.export_options_changed(true)", "DialogsState.export_(true)"])
            verify(DialogsState.export_dialog_open)
            verify(host.item !== null)
        }

        function test_close_button_lights_under_the_pointer() {
            open_photo(300, 200)
            const close = item("close_button")
            const icon = close.children[0]
            compare(icon.color, Qt.color("#b6b3a8"))
            mouseMove(close, 15, 15)
            tryCompare(icon, "color", Qt.color("#eeece6"))
            tryCompare(close, "color", Qt.color("#22221e"))
            // Pressed there and released outside: no close, and the background fades back.
            mousePress(close, 15, 15)
            tryCompare(close, "color", Qt.color("#2a2a25"))
            mouseMove(close, 200, 15)
            mouseRelease(close, 200, 15)
            verify(DialogsState.export_dialog_open)
            tryCompare(close, "color", Qt.rgba(0, 0, 0, 0))
        }

        function test_nothing_below_reacts() {
            open_photo(300, 200)
            // Around the panel and on its empty background.
            mouseClick(test, 20, 20)
            mouseClick(test, 600, 60)
            mouseClick(item("photos_column"), 10, 400)
            mouseWheel(test, 20, 20, 0, -240)
            mouseWheel(item("photos_column"), 10, 400, 0, -240)
            compare(test.clicks_below, 0)
            compare(behind.contentY, 0)
            verify(DialogsState.export_dialog_open)
        }

        function test_options_scroll_under_the_wheel_with_a_bar_only_when_needed() {
            open_photo(300, 200)
            const area = item("options_scroll_area")
            const flick = item("options_scroller")
            const track = findChild(area, "scroll_track")
            // Tall enough for every option: no bar.
            test.height = 2000
            verify(flick.contentHeight <= area.height + 1)
            verify(!track.visible)
            test.height = 700
            verify(flick.contentHeight > area.height + 1)
            verify(track.visible)
            compare(flick.contentHeight, item("options_panel").implicitHeight + 24)
            mouseWheel(area, 100, 10, 0, -120)
            tryVerify(() => flick.contentY > 0)
            const handle = findChild(area, "scroll_handle")
            tryCompare(handle, "opacity", 0.45)
            // Scrolled to the end, no further.
            for (let i = 0; i < 40; ++i) mouseWheel(area, 100, 10, 0, -120)
            compare(flick.contentY, flick.contentHeight - flick.height)
            compare(behind.contentY, 0)
        }
    }
}
