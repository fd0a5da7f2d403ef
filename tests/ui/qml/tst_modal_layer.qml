import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Modal

// The modal layer over a stand-in screen, with the real globals; Calls records the answers the
// overlays give.
Item {
    id: root
    width: 600
    height: 400

    property int screen_clicks: 0
    property int screen_wheels: 0

    MouseArea {
        anchors.fill: parent
        onClicked: root.screen_clicks++
        onWheel: root.screen_wheels++
    }

    ModalLayer {
        id: layer
        width: root.width
        height: root.height
        file_info_window: Component {
            Rectangle {
                id: info
                property string file_name
                signal close()
                color: "#202020"
                MouseArea { anchors.fill: parent; onClicked: info.close() }
            }
        }
        licences_window: Component {
            Rectangle {
                id: licences
                signal close()
                color: "#202020"
                MouseArea { anchors.fill: parent; onClicked: licences.close() }
            }
        }
    }

    TooltipLayer {
        id: tooltips
        width: root.width
        height: root.height
    }

    TestCase {
        name: "ModalLayer"
        when: windowShown

        function init() {
            Calls.start_modal_layer()
            for (const flag of ["notice_visible", "stop_export_prompt_open", "eject_prompt_visible",
                                "card_edit_prompt_visible", "crash_reports_question", "licences_open",
                                "delete_exported", "file_info_open", "quit_prompt_visible"])
                DialogsState[flag] = false
            DialogsState.file_changed = 0
            DialogsState.file_changed_name = ""
            DialogsState.exported_count = 0
            DialogsState.export_destination = ""
            DialogsState.notice_options = 0
            DialogsState.notice_action_label = ""
            DialogsState.notice_title = ""
            DialogsState.notice_text = ""
            FilmState.download_prompt_open = false
            PresetsState.save_dialog_open = false
            CopyPasteState.dialog_visible = false
            FilmState.vendor_name = ""
            TooltipState.visible = false
            TooltipState.shortcut = ""
            root.width = 600
            root.height = 400
            root.screen_clicks = 0
            root.screen_wheels = 0
        }

        function host(name) { return findChild(layer, name) }
        function overlay(name) { return host(name).item }
        function button(name, object_name) { return findChild(overlay(name), object_name) }

        function test_without_a_flag_everything_reaches_the_screen() {
            for (let i = 0; i < layer.children.length; ++i) verify(layer.children[i].item === null)
            mouseClick(root, 300, 200)
            mouseWheel(root, 300, 200, 0, -120)
            compare(root.screen_clicks, 1)
            compare(root.screen_wheels, 1)
        }

        function test_backdrop_and_card_swallow_input_and_answer_nothing() {
            DialogsState.eject_prompt_visible = true
            DialogsState.eject_title = "Eject the card?"
            DialogsState.eject_message = "Photos are still being imported from it."
            const card = findChild(overlay("eject_host"), "card")
            mouseClick(root, 5, 5)
            mouseWheel(root, 5, 5, 0, -120)
            mouseClick(root, card.x + 30, card.y + 10)
            mouseWheel(root, card.x + 30, card.y + 10, 0, -120)
            compare(root.screen_clicks, 0)
            compare(root.screen_wheels, 0)
            compare(Calls.calls(), [])
            verify(overlay("eject_host") !== null)
        }

        function test_prompts_answer_through_their_globals_data() {
            return [
                {tag: "eject", flag: "eject_prompt_visible", host: "eject_host", call: "DialogsState.eject_confirmed",
                 cancel: "Cancel", confirm: "Eject"},
                {tag: "card edit", flag: "card_edit_prompt_visible", host: "card_edit_host",
                 call: "DialogsState.card_edit_confirmed", cancel: "Cancel", confirm: "Open anyway"},
                {tag: "crash reports", flag: "crash_reports_question", host: "crash_reports_host",
                 call: "DialogsState.crash_reports_choice", cancel: "Don't send", confirm: "Send reports"},
                {tag: "quit", flag: "quit_prompt_visible", host: "quit_prompt_host",
                 call: "DialogsState.quit_answered", cancel: "Try again", confirm: "Quit anyway"},
            ]
        }

        function test_quit_prompt_shows_the_logics_texts_under_the_notice() {
            DialogsState.quit_prompt_title = "Edits aren't saved"
            DialogsState.quit_prompt_message = "1 edit couldn't be saved: disk full."
            DialogsState.quit_prompt_visible = true
            const prompt = overlay("quit_prompt_host")
            compare(prompt.title, "Edits aren't saved")
            compare(prompt.message, "1 edit couldn't be saved: disk full.")
            const order = (name) => Array.prototype.indexOf.call(layer.children, host(name))
            verify(order("crash_reports_host") < order("quit_prompt_host"))
            verify(order("quit_prompt_host") < order("notice_host"))
        }

        function test_prompts_answer_through_their_globals(data) {
            DialogsState.quit_prompt_cancel_label = "Try again"
            DialogsState.quit_prompt_confirm_label = "Quit anyway"
            DialogsState[data.flag] = true
            const cancel = button(data.host, "cancel_button")
            const confirm = button(data.host, "confirm_button")
            compare(cancel.text, data.cancel)
            compare(confirm.text, data.confirm)
            mouseClick(cancel)
            mouseClick(confirm)
            compare(Calls.calls(), [data.call + "(0)", data.call + "(1)"])
            // Answering leaves the flag to the handler.
            verify(DialogsState[data.flag])
        }

        function test_download_prompt_names_the_maker_live() {
            FilmState.vendor_name = "Fujifilm"
            FilmState.download_prompt_open = true
            const title = button("download_prompt_host", "prompt_title")
            compare(title.title, "Download Fujifilm colour profiles?")
            FilmState.vendor_name = "Leica"
            compare(title.title, "Download Leica colour profiles?")
            mouseClick(button("download_prompt_host", "not_now_button"))
            mouseClick(button("download_prompt_host", "download_button"))
            compare(Calls.calls(), ["FilmState.answer_download_prompt(0)", "FilmState.answer_download_prompt(1)"])
            verify(FilmState.download_prompt_open)
        }

        function test_hosted_dialogs_fill_the_layer() {
            PresetsState.save_name = "Warm"
            PresetsState.save_dialog_open = true
            compare(overlay("save_preset_host").width, 600)
            // The name field takes the keys with the logic's name selected, so typing replaces it.
            const input = button("save_preset_host", "name_input")
            tryVerify(() => input.activeFocus)
            compare(input.selectedText, "Warm")
            CopyPasteState.dialog_visible = true
            compare(overlay("copy_settings_host").height, 400)
            root.width = 700
            compare(overlay("save_preset_host").width, 700)
            PresetsState.save_dialog_open = false
            CopyPasteState.dialog_visible = false
            compare(overlay("save_preset_host"), null)
        }

        function test_crash_consent_has_two_lines() {
            DialogsState.crash_reports_question = true
            const lines = overlay("crash_reports_host").message.split("\n")
            compare(lines.length, 2)
            compare(lines[1], "You can change this in Settings \u203a About.")
            compare(overlay("crash_reports_host").title, "Send crash reports?")
        }

        function test_cards_are_centred_at_their_widths() {
            DialogsState.eject_prompt_visible = true
            DialogsState.notice_visible = true
            const prompt = findChild(overlay("eject_host"), "card")
            const notice = findChild(overlay("notice_host"), "card")
            compare(prompt.width, 440)
            compare(prompt.x, 80)
            compare(notice.width, 420)
            compare(notice.x, 90)
            compare(notice.y, (400 - notice.height) / 2)
            root.width = 400
            compare(prompt.width, 352)
            compare(prompt.x, 24)
            // Short windows: the card overflows equally above and below.
            root.height = 100
            verify(notice.y < 0)
            compare(notice.y, (100 - notice.height) / 2)
        }

        function test_overlays_stack_in_order_and_keep_their_instances() {
            DialogsState.file_changed = 1
            DialogsState.crash_reports_question = true
            const changed = overlay("file_changed_host")
            const crash = overlay("crash_reports_host")
            // The later overlay lies on top and takes the clicks.
            const order = (name) => Array.prototype.indexOf.call(layer.children, host(name))
            verify(order("file_changed_host") < order("crash_reports_host"))
            verify(order("crash_reports_host") < order("notice_host"))
            verify(order("settings_host") < order("licences_host"))
            mouseClick(button("file_changed_host", "reload_button"))
            compare(Calls.calls(), [])
            DialogsState.notice_visible = true
            DialogsState.crash_reports_question = true  // set again: the same instance
            compare(overlay("crash_reports_host"), crash)
            DialogsState.notice_visible = false
            compare(overlay("file_changed_host"), changed)
            compare(overlay("crash_reports_host"), crash)
            DialogsState.crash_reports_question = false
            DialogsState.crash_reports_question = true
            verify(overlay("crash_reports_host") !== crash)
            DialogsState.file_changed = 0
            compare(overlay("file_changed_host"), null)
        }

        function test_the_file_information_window_takes_the_photo_name_and_closes() {
            DialogsState.file_info_name = ""
            DialogsState.file_info_open = true
            const info = overlay("file_info_host")
            compare(info.file_name, "")
            DialogsState.file_info_name = "IMG_0042.CR3"
            compare(info.file_name, "IMG_0042.CR3")
            compare(info.width, 600)
            mouseClick(root, 20, 20)
            verify(!DialogsState.file_info_open)
            compare(overlay("file_info_host"), null)
        }

        function test_a_backdrop_click_closes_the_licences_window() {
            DialogsState.licences_open = true
            verify(overlay("licences_host") !== null)
            mouseClick(root, 20, 20)
            verify(!DialogsState.licences_open)
            compare(overlay("licences_host"), null)
            compare(root.screen_clicks, 0)
        }

        function test_file_changed_texts_buttons_and_answers() {
            DialogsState.file_changed_name = "IMG_0042.CR3"
            DialogsState.file_changed = 1
            const dialog = overlay("file_changed_host")
            compare(dialog.title, "File changed on disk")
            compare(dialog.message, "Another app changed IMG_0042.CR3. Reload it to work on the new version; your edits are kept.")
            const keep = button("file_changed_host", "keep_button")
            const reload = button("file_changed_host", "reload_button")
            const ok = button("file_changed_host", "ok_button")
            verify(keep.visible && reload.visible && !ok.visible)
            // Right-aligned, "Reload" last.
            const row = findChild(dialog, "button_row")
            compare(reload.mapToItem(row, 0, 0).x + reload.width, row.width)
            compare(reload.mapToItem(row, 0, 0).x - 8, keep.mapToItem(row, 0, 0).x + keep.width)
            mouseClick(keep)
            mouseClick(reload)
            DialogsState.file_changed = 2
            compare(overlay("file_changed_host"), dialog)
            compare(dialog.title, "File no longer available")
            verify(dialog.message.startsWith("IMG_0042.CR3 was moved, deleted or its drive removed."))
            verify(!keep.visible && !reload.visible && ok.visible)
            mouseClick(ok)
            compare(Calls.calls(), ["DialogsState.file_changed_choice(0)", "DialogsState.file_changed_choice(1)",
                                    "DialogsState.file_changed_choice(2)"])
        }

        function test_stop_export_prompt() {
            DialogsState.exported_count = 0
            DialogsState.export_destination = "Trip"
            DialogsState.delete_exported = true
            DialogsState.stop_export_prompt_open = true
            const prompt = overlay("stop_export_host")
            const stop = button("stop_export_host", "stop_button")
            const row = button("stop_export_host", "delete_row")
            compare(prompt.message, "Paused. 0 photos exported so far to Trip.")
            verify(!prompt.extra_row_shown)
            compare(stop.text, "Stop export")
            const card = findChild(prompt, "card")
            const short_height = card.height
            DialogsState.exported_count = 12
            compare(prompt.message, "Paused. 12 photos exported so far to Trip.")
            verify(prompt.extra_row_shown && row.visible)
            compare(card.height, short_height + 46)
            compare(stop.text, "Stop and delete 12 photos")
            mouseClick(row)
            verify(!DialogsState.delete_exported)
            compare(stop.text, "Stop export")
            mouseClick(row)
            mouseClick(stop)
            mouseClick(button("stop_export_host", "continue_button"))
            DialogsState.exported_count = 0
            mouseClick(stop)
            compare(Calls.calls(), ["DialogsState.stop_export(1)", "DialogsState.continue_export()",
                                    "DialogsState.stop_export(0)"])
            // Opened with photos already written: the tick row is there from the start.
            DialogsState.stop_export_prompt_open = false
            DialogsState.exported_count = 1
            DialogsState.stop_export_prompt_open = true
            verify(overlay("stop_export_host").extra_row_shown)
            compare(button("stop_export_host", "stop_button").text, "Stop and delete 1 photo")
            compare(findChild(overlay("stop_export_host"), "card").height, short_height + 46)
        }

        function open_notice(options, action) {
            DialogsState.notice_title = "Export failed"
            DialogsState.notice_text = "The folder is read-only."
            DialogsState.notice_options = options
            DialogsState.notice_action_label = action
            DialogsState.notice_visible = true
            return overlay("notice_host")
        }

        function test_notice_with_a_single_ok() {
            const notice = open_notice(0, "")
            compare(notice.tone, 2)
            verify(button("notice_host", "primary_ok").visible)
            verify(!button("notice_host", "plain_ok").visible)
            verify(!button("notice_host", "tick_row").visible)
            mouseClick(root, 10, 10)  // the backdrop closes nothing
            verify(DialogsState.notice_visible)
            mouseClick(button("notice_host", "primary_ok"))
            verify(!DialogsState.notice_visible)
            compare(Calls.calls(), [])
        }

        function test_notice_tick_and_action_order() {
            const notice = open_notice(1 | 4, " ")
            compare(notice.tone, 1)
            const tick = button("notice_host", "tick_row")
            verify(tick.visible)
            verify(button("notice_host", "plain_ok").visible)
            const action = button("notice_host", "action_button")
            compare(action.text, " ")
            // The tick keeps the row's left end and takes half its free width.
            compare(tick.mapToItem(findChild(notice, "button_row"), 0, 0).x, 0)
            verify(tick.width > tick.preferred_width)
            mouseClick(tick, tick.width - 4, 12)
            compare(DialogsState.notice_options, 1 | 2 | 4)
            mouseClick(action)
            compare(Calls.calls(), ["DialogsState.hide_notice()", "DialogsState.notice_action(false)"])
        }

        function test_notice_closes_without_hiding_unless_offered_and_ticked() {
            open_notice(2, "")  // ticked but not offered
            mouseClick(button("notice_host", "primary_ok"))
            open_notice(1, "")  // offered, not ticked
            mouseClick(button("notice_host", "primary_ok"))
            compare(Calls.calls(), [])
            verify(!DialogsState.notice_visible)
        }

        // A notice of hundreds of lines keeps its card inside the window, title and OK in view:
        // the message scrolls under the wheel, the window behind gets nothing, and a short
        // message doesn't scroll at all.
        function test_a_long_notice_fits_the_window_and_its_message_scrolls() {
            let lines = []
            for (let i = 0; i < 300; ++i) lines.push("IMG_" + (1000 + i) + ".JPG: couldn't be read")
            DialogsState.notice_title = "300 photos couldn't be exported"
            DialogsState.notice_text = lines.join("\n")
            DialogsState.notice_options = 0
            DialogsState.notice_action_label = ""
            DialogsState.notice_visible = true
            const notice = overlay("notice_host")
            const card = findChild(notice, "card")
            const view = findChild(notice, "message_view")
            const ok = button("notice_host", "primary_ok")
            tryVerify(() => card.height > 200)
            verify(card.y >= 24 - 0.5, "card top " + card.y)
            verify(card.y + card.height <= root.height - 24 + 0.5, "card bottom " + (card.y + card.height))
            const ok_at = ok.mapToItem(root, 0, 0)
            verify(ok_at.y >= 0 && ok_at.y + ok.height <= root.height, "OK at " + ok_at.y)
            const heading_at = findChild(notice, "heading").mapToItem(root, 0, 0)
            verify(heading_at.y >= 0, "heading at " + heading_at.y)
            verify(view.interactive)
            verify(view.contentHeight > view.height * 3)
            compare(view.contentY, 0)
            const middle = view.mapToItem(root, view.width / 2, view.height / 2)
            mouseWheel(root, middle.x, middle.y, 0, -120)
            tryVerify(() => view.contentY > 0)
            mouseWheel(root, 5, 5, 0, -120)
            compare(root.screen_wheels, 0)
            // The window grows: the card follows, still inside it.
            root.height = 900
            tryVerify(() => card.y + card.height <= 900 - 24 + 0.5 && card.height > 600)
            mouseClick(ok)
            verify(!DialogsState.notice_visible)
            DialogsState.notice_text = "The folder is read-only."
            DialogsState.notice_visible = true
            const short_view = findChild(overlay("notice_host"), "message_view")
            verify(!short_view.interactive)
            compare(short_view.height, findChild(overlay("notice_host"), "message").implicitHeight)
        }

        function test_tooltip_bubble_follows_the_state_and_takes_no_input() {
            TooltipState.text = "Undo"
            TooltipState.x = 0
            TooltipState.y = 100
            TooltipState.anchor_width = 20
            TooltipState.anchor_height = 20
            TooltipState.visible = true
            const bubble = findChild(tooltips, "tooltip_bubble").item
            verify(bubble !== null)
            compare(bubble.x, 8)
            compare(bubble.y, 126)
            const plain_height = bubble.height
            TooltipState.shortcut = "Ctrl+Z"
            verify(bubble.height >= 30)
            verify(bubble.height >= plain_height)
            mouseClick(root, bubble.x + bubble.width / 2, bubble.y + bubble.height / 2)
            compare(root.screen_clicks, 1)
            TooltipState.visible = false
            compare(findChild(tooltips, "tooltip_bubble").item, null)
        }
    }
}
