import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Dialogs

Item {
    id: test
    width: 800
    height: 600

    // Something behind the dialog that would scroll.
    Flickable { id: behind; anchors.fill: parent; contentHeight: 2000 }

    SavePresetDialog {
        id: dialog
        layer_width: test.width
        layer_height: test.height
        groups: [
            { name: "Film simulation", detail: "Acros", holds: true, chosen: true },
            { name: "Light", detail: "", holds: true, chosen: true },
            { name: "Curve", detail: "", holds: false, chosen: false },
            { name: "Color", detail: "", holds: false, chosen: false },
            { name: "Color shift", detail: "", holds: false, chosen: false },
            { name: "Color mixer", detail: "", holds: false, chosen: false },
            { name: "Effects", detail: "", holds: false, chosen: false }
        ]
    }
    Component {
        id: suggested
        SavePresetDialog { layer_width: test.width; layer_height: test.height; name: "Warm evening" }
    }
    SignalSpy { id: saves; target: dialog; signalName: "save" }
    SignalSpy { id: cancels; target: dialog; signalName: "cancel" }
    SignalSpy { id: edits; target: dialog; signalName: "name_edited" }
    SignalSpy { id: toggles; target: dialog; signalName: "group_toggled" }
    SignalSpy { id: alls; target: dialog; signalName: "all_groups" }

    TestCase {
        name: "SavePresetDialog"
        when: windowShown

        function init() {
            test.width = 800
            dialog.name = ""
            dialog.error_text = ""
            dialog.replaces_existing = false
            dialog.can_save = true
            PlatformState.alternate_palette = false
            findChild(dialog, "name_input").forceActiveFocus()
            saves.clear()
            cancels.clear()
            edits.clear()
            toggles.clear()
            alls.clear()
        }

        function message() { return findChild(dialog, "message_line") }
        function button() { return findChild(dialog, "save_button") }

        function test_name_field_has_the_focus_on_opening() {
            verify(findChild(dialog, "name_input").activeFocus)
            compare(findChild(dialog, "name_field").border.color, Qt.color("#eeb04f"))
            compare(findChild(dialog, "name_field").height, 34)
        }

        function test_a_suggested_name_is_selected_for_typing_over() {
            const other = createTemporaryObject(suggested, test)
            const input = findChild(other, "name_input")
            verify(input.activeFocus)
            compare(input.selectedText, "Warm evening")
            keyClick(Qt.Key_B)
            compare(other.name, "b")
            findChild(dialog, "name_input").forceActiveFocus()
        }

        function test_verdict_data() {
            return [
                { tag: "empty name", error: "Enter a name", replaces: false, groups: true,
                  text: "Enter a name", colour: "#ff8a96", label: "Save", enabled: false },
                { tag: "built-in name", error: "A built-in preset has this name", replaces: false, groups: true,
                  text: "A built-in preset has this name", colour: "#ff8a96", label: "Save", enabled: false },
                { tag: "error beats replace", error: "Disk full", replaces: true, groups: true,
                  text: "Disk full", colour: "#ff8a96", label: "Save", enabled: false },
                { tag: "replaces own preset", error: "", replaces: true, groups: true,
                  text: "Replaces your preset of this name", colour: "#ffb84d", label: "Replace", enabled: true },
                { tag: "new name", error: "", replaces: false, groups: true,
                  text: " ", colour: "#ffb84d", label: "Save", enabled: true },
                { tag: "no group ticked", error: "", replaces: false, groups: false,
                  text: " ", colour: "#ffb84d", label: "Save", enabled: false },
                { tag: "replace without groups", error: "", replaces: true, groups: false,
                  text: "Replaces your preset of this name", colour: "#ffb84d", label: "Replace", enabled: false }
            ]
        }

        function test_verdict(data) {
            dialog.name = "Warm"
            dialog.error_text = data.error
            dialog.replaces_existing = data.replaces
            dialog.can_save = data.groups
            compare(message().text, data.text)
            compare(message().color, Qt.color(data.colour))
            compare(button().text, data.label)
            compare(button().enabled, data.enabled)
            keyClick(Qt.Key_Return)
            compare(saves.count, data.enabled ? 1 : 0)
            mouseClick(button())
            compare(saves.count, data.enabled ? 2 : 0)
            if (data.enabled) compare(Array.from(saves.signalArguments[0]), ["Warm"])
        }

        function test_display_p3_message_colours() {
            PlatformState.alternate_palette = true
            dialog.error_text = "Enter a name"
            compare(message().color, Qt.color("#f09098"))
            dialog.error_text = ""
            dialog.replaces_existing = true
            compare(message().color, Qt.color("#ecb75c"))
        }

        function test_typing_reports_each_edit_and_hides_the_placeholder() {
            verify(findChild(dialog, "placeholder").item !== null)
            compare(findChild(dialog, "placeholder").item.text, "Preset name")
            keyClick(Qt.Key_W)
            keyClick(Qt.Key_A)
            compare(edits.count, 2)
            compare(Array.from(edits.signalArguments[1]), ["wa"])
            compare(dialog.name, "wa")
            verify(findChild(dialog, "placeholder").item === null)
        }

        function test_escape_in_the_field_cancels() {
            keyClick(Qt.Key_Escape)
            compare(cancels.count, 1)
            mouseClick(findChild(dialog, "cancel_button"))
            compare(cancels.count, 2)
        }

        function test_tick_list_is_forwarded() {
            mouseClick(findChild(dialog, "check_row_2"))
            compare(Array.from(toggles.signalArguments[0]), [2, true])
            mouseClick(findChild(dialog, "none_link"))
            compare(Array.from(alls.signalArguments[0]), [false])
        }

        function test_card_width_and_scrim() {
            const card = findChild(dialog, "card")
            compare(card.width, 500)
            test.width = 548
            compare(card.width, 500)
            test.width = 400
            compare(card.width, 352)
            compare(card.x, 24)
            mouseClick(dialog, 3, 3)
            compare(cancels.count, 0)
            mouseWheel(dialog, 3, 3, 0, -120)
            compare(behind.contentY, 0)
        }
    }
}
