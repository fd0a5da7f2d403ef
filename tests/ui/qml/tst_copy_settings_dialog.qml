import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Dialogs

Item {
    id: test
    width: 900
    height: 700

    Flickable { id: behind; anchors.fill: parent; contentHeight: 2000 }

    // As the modal layer hosts it: made while the flag is up, dropped when it falls.
    Loader {
        id: host
        anchors.fill: parent
        active: CopyPasteState.dialog_visible
        sourceComponent: CopySettingsDialog { layer_width: test.width; layer_height: test.height }
    }

    readonly property var labels: ["Preset", "Light", "Curve", "Color", "Color shift", "Color mixer", "Detail", "Lens", "Effects"]

    function open_dialog(name) {
        const rows = [];
        for (let i = 0; i < labels.length; ++i) rows.push({ name: labels[i], detail: "", holds: i === 1 || i === 6, chosen: i !== 7 });
        CopyPasteState.groups.set_rows(rows)
        CopyPasteState.any_chosen = true
        CopyPasteState.source_name = name
        CopyPasteState.dialog_visible = true
    }

    TestCase {
        name: "CopySettingsDialog"
        when: windowShown

        function init() {
            Calls.start_dialogs()
            open_dialog("DSCF0042.RAF")
            verify(host.item !== null)
        }

        function cleanup() { CopyPasteState.dialog_visible = false }

        function copy_button() { return findChild(host.item, "copy_button") }

        function test_texts_and_layout() {
            compare(findChild(host.item, "copy_explanation").text,
                    "From DSCF0042.RAF. Pasting applies only what's ticked; the crop, masks and spots stay each photo's own.")
            const card = findChild(host.item, "card")
            compare(card.width, 500)
            compare(card.x, 200)
            compare(findChild(host.item, "copy_title").y, 40)
            compare(findChild(host.item, "rows_box").height, 158)
            verify(findChild(host.item, "copy_keys").activeFocus)
        }

        function test_return_copies_and_closes() {
            keyClick(Qt.Key_Return)
            compare(Calls.calls(), ["CopyPasteState.confirm_copy()"])
            compare(CopyPasteState.dialog_visible, false)
            verify(host.item === null)
        }

        function test_none_disables_copy_and_return_then_all_enables_again() {
            mouseClick(findChild(host.item, "none_link"))
            compare(CopyPasteState.any_chosen, false)
            compare(copy_button().enabled, false)
            keyClick(Qt.Key_Return)
            mouseClick(copy_button())
            compare(Calls.calls(), ["CopyPasteState.set_all_groups(0)"])
            verify(host.item !== null)
            mouseClick(findChild(host.item, "all_link"))
            compare(copy_button().enabled, true)
            compare(findChild(findChild(host.item, "check_row_7"), "tick_box").color, Qt.color("#eeb04f"))
            mouseClick(copy_button())
            compare(Calls.calls(), ["CopyPasteState.set_all_groups(0)", "CopyPasteState.set_all_groups(1)",
                                    "CopyPasteState.confirm_copy()"])
        }

        function test_row_click_asks_for_the_opposite_tick() {
            mouseClick(findChild(host.item, "check_row_7"))
            mouseClick(findChild(host.item, "check_row_0"))
            compare(Calls.calls(), ["CopyPasteState.toggle_group(7, 1)", "CopyPasteState.toggle_group(0, 0)"])
            compare(findChild(findChild(host.item, "check_row_7"), "tick_box").color, Qt.color("#eeb04f"))
        }

        function test_escape_and_cancel_close_without_copying() {
            keyClick(Qt.Key_Escape)
            compare(CopyPasteState.dialog_visible, false)
            open_dialog("a.jpg")
            mouseClick(findChild(host.item, "cancel_button"))
            compare(CopyPasteState.dialog_visible, false)
            compare(Calls.calls(), [])
        }

        function test_scrim_keeps_the_dialog_and_nothing_scrolls_behind() {
            mouseClick(host.item, 5, 5)
            mouseWheel(host.item, 5, 5, 0, -120)
            verify(host.item !== null)
            compare(behind.contentY, 0)
            compare(Calls.calls(), [])
        }

        function test_long_file_name_wraps_and_grows_the_card() {
            const card = findChild(host.item, "card")
            const before = card.height
            CopyPasteState.source_name = "a very long file name with many words that will never fit on one line of the card.jpg"
            verify(card.height > before)
            compare(card.y, (700 - card.height) / 2)
        }
    }
}
