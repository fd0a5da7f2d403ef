import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Import

Item {
    id: test
    width: 1000
    height: 760

    Flickable { id: behind; anchors.fill: parent; contentHeight: 3000 }

    // As the modal layer hosts it: made while the flag is up, dropped when it falls.
    Loader {
        id: host
        anchors.fill: parent
        active: DialogsState.import_open
        sourceComponent: ImportDialog { available_width: test.width; available_height: test.height }
    }

    // What the library's handler does on opening, from "saved" options.
    property bool saved_by_date: false
    property bool saved_videos: true

    function open_dialog(choices, videos_label) {
        DialogsState.import_source_summary = "X-T5 · EOS R6"
        DialogsState.import_scope_choices.set_rows(choices)
        DialogsState.import_scope = 0
        DialogsState.import_videos_label = videos_label
        DialogsState.import_by_date = saved_by_date
        DialogsState.import_videos = saved_videos
        DialogsState.import_destination_name = "Pictures"
        DialogsState.import_destination_path = "/home/ana/Pictures"
        DialogsState.import_open = true
    }

    TestCase {
        name: "ImportDialog"
        when: windowShown

        function init() {
            Calls.start_import()
            SettingsState.can_choose_files = true
            PlatformState.alternate_palette = false
            test.saved_by_date = false
            test.saved_videos = true
        }

        function cleanup() { DialogsState.import_open = false }

        function item(name) { return findChild(host.item, name) }

        function test_texts_and_card_geometry() {
            open_dialog(["All 24 photos"], "Include the 3 videos")
            compare(item("import_title").title, "Import from X-T5 · EOS R6")
            const card = item("card")
            compare(card.width, 520)
            compare(card.x, 240)
            compare(findChild(item("source_row"), "title").text, "X-T5 · EOS R6")
            compare(findChild(item("source_row"), "subtitle").text, "All 24 photos")
            compare(findChild(item("destination_row"), "title").text, "Pictures")
            compare(findChild(item("destination_row"), "subtitle").text, "/home/ana/Pictures")
            compare(item("rows_block").height, 156)
            compare(item("rows_block").width, 472)
            compare(item("arrow").x, 228)
            // Four blocks; the card is as tall as they are, centred.
            const four = card.height
            compare(card.y, (test.height - four) / 2)
            DialogsState.import_open = false
            DialogsState.import_source_summary = ""
            open_dialog(["All 24 photos", "2 selected"], "")
            compare(item("card").height, four + 44)
            DialogsState.import_source_summary = ""
            compare(item("import_title").title, "Import from ")
        }

        function test_scope_choice_only_with_two_entries() {
            open_dialog(["All 1 photo"], "")
            verify(!item("scope_choice").active)
            DialogsState.import_open = false
            open_dialog(["All 24 photos", "5 selected"], "")
            const choice = item("scope_choice")
            verify(choice.active)
            compare(choice.width, 472)
            compare(choice.height, 28)
            compare(choice.x, 24)
            mouseClick(findChild(choice.item, "segment_1"))
            compare(DialogsState.import_scope, 1)
            compare(findChild(item("source_row"), "subtitle").text, "5 selected")
            DialogsState.import_scope = 0
            compare(choice.item.current_index, 0)
            compare(findChild(item("source_row"), "subtitle").text, "All 24 photos")
            DialogsState.import_scope = 5
            compare(findChild(item("source_row"), "subtitle").text, "")
        }

        function test_narrow_window_narrows_the_choice() {
            test.width = 400
            open_dialog(["All 24 photos", "5 selected"], "")
            compare(item("card").width, 352)
            compare(item("card").x, 24)
            compare(item("scope_choice").width, 304)
            test.width = 1000
        }

        function test_destination_row_reacts_only_with_file_dialogs() {
            open_dialog(["All 24 photos"], "")
            const row = item("destination_row")
            const box = findChild(row, "row_box")
            verify(findChild(row, "change_link").active)
            compare(findChild(row, "change_link").item !== null, true)
            mouseMove(row, 100, 30)
            tryCompare(box, "color", Qt.color("#22221e"))
            // The accent border at half alpha.
            tryVerify(() => Math.abs(box.border.color.a - 0.5) < 0.01)
            compare(Qt.rgba(box.border.color.r, box.border.color.g, box.border.color.b, 1), Qt.color("#eeb04f"))
            compare(findChild(row, "change_text").color, Qt.color("#f5c26e"))
            mouseClick(row, 100, 30)
            compare(Calls.calls(), ["DialogsState.choose_import_folder()"])
            verify(host.item !== null)
            mouseMove(test, 5, 5)
            tryCompare(findChild(row, "change_text"), "color", Qt.color("#858277"))
            // The box fades back from its hover before the check that a hover leaves it alone.
            tryCompare(box, "color", Qt.color("#0a0a09"))

            SettingsState.can_choose_files = false
            verify(!findChild(row, "change_link").active)
            Calls.clear()
            mouseMove(row, 100, 30)
            wait(200)
            compare(box.color, Qt.color("#0a0a09"))
            mouseClick(row, 100, 30)
            compare(Calls.calls(), [])

            // The source row never reacts.
            const source = item("source_row")
            mouseMove(source, 100, 30)
            mouseClick(source, 100, 30)
            wait(200)
            compare(findChild(source, "row_box").color, Qt.color("#0a0a09"))
            compare(Calls.calls(), [])
        }

        function test_tiles_follow_the_palette() {
            open_dialog(["All 24 photos"], "")
            compare(findChild(item("source_row"), "tile_icon").color, Qt.color("#4cc9f0"))
            compare(findChild(item("destination_row"), "tile_icon").color, Qt.color("#eeb04f"))
            PlatformState.alternate_palette = true
            compare(findChild(item("source_row"), "tile_icon").color, Qt.color("#70c6ec"))
            compare(findChild(item("destination_row"), "tile_icon").color, Qt.color("#e5b360"))
        }

        function test_option_rows_toggle_once_per_click() {
            open_dialog(["All 24 photos"], "Include the video")
            const day = item("day_option")
            const videos = item("videos_option").item
            compare(findChild(videos, "option_title").text, "Include the video")
            compare(findChild(day, "option_icon").color, Qt.color("#858277"))
            // On the label, on the icon, on the switch: one flip each.
            mouseClick(findChild(day, "option_title"))
            compare(DialogsState.import_by_date, true)
            compare(findChild(day, "option_icon").color, Qt.color("#f5c26e"))
            compare(findChild(day, "option_switch").checked, true)
            mouseClick(findChild(day, "option_icon"))
            compare(DialogsState.import_by_date, false)
            mouseClick(findChild(day, "option_switch"))
            compare(DialogsState.import_by_date, true)
            mouseClick(findChild(videos, "option_title"))
            compare(DialogsState.import_videos, false)
            // The two options share the row.
            compare(day.width, item("videos_option").width)
        }

        function test_videos_option_faint_and_inert_for_the_selection() {
            open_dialog(["All 24 photos", "2 selected"], "Include the 12 videos")
            const host_of_videos = item("videos_option")
            compare(host_of_videos.item.opacity, 1)
            DialogsState.import_scope = 1
            compare(host_of_videos.item.opacity, 0.45)
            mouseClick(findChild(host_of_videos.item, "option_title"))
            mouseClick(findChild(host_of_videos.item, "option_switch"))
            compare(DialogsState.import_videos, true)
            DialogsState.import_scope = 0
            mouseClick(findChild(host_of_videos.item, "option_title"))
            compare(DialogsState.import_videos, false)
        }

        function test_without_videos_the_day_option_spans_the_row() {
            open_dialog(["All 24 photos"], "")
            verify(!item("videos_option").active)
            compare(item("day_option").x, 4)
            compare(item("day_option").width, 464)
        }

        // Cancel reaches no handler, so nothing is saved; that reopening then shows the saved
        // options is the library's opening handler's part (the whole-window import test).
        function test_cancel_calls_no_handler() {
            open_dialog(["All 24 photos"], "Include the video")
            mouseClick(findChild(item("day_option"), "option_title"))
            compare(DialogsState.import_by_date, true)
            mouseClick(item("cancel_button"))
            compare(DialogsState.import_open, false)
            verify(host.item === null)
            compare(Calls.calls(), [])
        }

        function test_import_closes_before_the_handler_runs() {
            open_dialog(["All 24 photos"], "")
            mouseClick(item("import_button"))
            compare(Calls.calls(), ["DialogsState.import(false)"])
            verify(host.item === null)
        }

        function test_clicks_and_wheel_stop_at_the_dialog() {
            open_dialog(["All 24 photos"], "")
            mouseClick(test, 20, 20)
            verify(host.item !== null)
            behind.contentY = 0
            mouseWheel(test, 20, 20, 0, -240)
            mouseWheel(item("card"), 30, 30, 0, -240)
            wait(50)
            compare(behind.contentY, 0)
        }
    }
}
