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
        reports_size: false
    }

    Connections {
        target: test.panel()
        ignoreUnknownSignals: true
        function onConfirming_clearChanged() { Calls.note("confirming_clear=" + test.panel().confirming_clear) }
    }

    function panel() {
        const place = findChild(view, "history_place")
        return place ? place.item : null
    }

    function steps(n, current) {
        const rows = []
        for (let i = 0; i < n; ++i)
            rows.push({ label: "Step " + (n - 1 - i), age: i + " min", first_step: i === n - 1, undone: i < current })
        return rows
    }

    function findChild(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children
        for (let i = 0; i < kids.length; ++i) {
            const found = findChild(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "HistoryPanel"
        when: windowShown

        function init() {
            Calls.start_history()
            view.photo_state = 3
            view.photo_editable = true
            view.bottom_band_height = 0
            view.tall_rows = false
            view.height = 900
            CropState.tool_open = false
            EditorState.navigator_visible = false
            EditorState.navigator_height = 150
            HistoryState.steps.set_rows([])
            HistoryState.current_step = -1
            HistoryState.can_undo = false
            HistoryState.can_redo = false
            HistoryState.available = false
            HistoryState.panel_open = true
            Calls.clear()
        }

        function cleanup() {
            HistoryState.panel_open = false
        }

        function child(name) { return test.findChild(test.panel(), name) }

        function show(n, current, available) {
            HistoryState.steps.set_rows(test.steps(n, current))
            HistoryState.current_step = current
            HistoryState.can_undo = n > 0 && current < n - 1
            HistoryState.can_redo = current > 0
            HistoryState.available = available
            settle()
        }

        // The rows' column places them when it is polished, before the next frame.
        function settle() {
            const column = child("history_column")
            if (column)
                waitForItemPolished(column)
        }

        function test_created_only_under_its_condition() {
            verify(test.panel() !== null)
            HistoryState.panel_open = false
            verify(test.panel() === null)
            HistoryState.panel_open = true
            CropState.tool_open = true
            verify(test.panel() === null)
            CropState.tool_open = false
            view.photo_editable = false
            verify(test.panel() === null)
            view.photo_editable = true
            verify(test.panel() !== null)
        }

        function test_no_history() {
            const p = test.panel()
            compare(p.x, 14)
            compare(p.y, 14)
            compare(p.width, 260)
            compare(p.height, 46)
            compare(child("history_list").height, 0)
            for (const name of ["undo_button", "redo_button", "clear_history_button"]) {
                const b = child(name)
                verify(!b.enabled, name)
                mouseMove(b, 15, 15)
                compare(b.hovered, false, name)
                compare(b.color, Qt.rgba(0, 0, 0, 0), name)
                compare(child(name).children[0].color, "#858277", name)
                mouseClick(b, 15, 15)
            }
            verify(child("close_button").enabled)
            compare(Calls.calls(), [])
            verify(!p.confirming_clear)
        }

        function test_one_step_keeps_clear_disabled() {
            show(1, 0, true)
            verify(!child("clear_history_button").enabled)
            verify(!child("undo_button").enabled)
            verify(!child("redo_button").enabled)
            compare(test.panel().height, 6 + 30 + 4 + 28 + 6)
        }

        function test_flags_follow_the_globals() {
            show(4, 1, true)
            verify(child("undo_button").enabled)
            verify(child("redo_button").enabled)
            verify(child("clear_history_button").enabled)
            HistoryState.can_redo = false
            verify(!child("redo_button").enabled)
            HistoryState.available = false
            verify(!child("undo_button").enabled)
            verify(!child("clear_history_button").enabled)
            HistoryState.available = true
            verify(child("undo_button").enabled)
        }

        function test_header_buttons_call_back() {
            show(4, 1, true)
            mouseClick(child("undo_button"), 15, 15)
            mouseClick(child("redo_button"), 15, 15)
            compare(Calls.calls(), ["HistoryState.undo()", "HistoryState.redo()"])
            mouseClick(child("close_button"), 15, 15)
            verify(!HistoryState.panel_open)
            verify(test.panel() === null)
        }

        function test_header_places_title_and_buttons() {
            show(2, 0, true)
            compare(child("history_header").x, 6)
            compare(child("history_header").y, 6)
            compare(child("history_title").x, 8)
            compare(child("history_title").width, 112)
            compare(child("history_title").text, "HISTORY")
            compare(child("undo_button").x, 122)
            compare(child("close_button").x, 218)
        }

        function test_hovered_button_fills_and_lights() {
            show(4, 1, true)
            const b = child("undo_button")
            mouseMove(b, 15, 15)
            verify(b.hovered)
            compare(b.children[0].color, "#eeece6")
            tryCompare(b, "color", Qt.color("#22221e"))
        }

        function test_navigator_moves_the_panel() {
            EditorState.navigator_visible = true
            compare(test.panel().y, 150 + 24)
            EditorState.navigator_visible = false
            compare(test.panel().y, 14)
        }

        function test_short_view_caps_the_height_and_the_list_scrolls() {
            view.height = 400
            show(40, 0, true)
            const p = test.panel()
            compare(p.height, 400 - 14 - 0 - 80)
            compare(child("history_list").height, p.height - 6 - 30 - 4 - 6)
            view.bottom_band_height = 50
            settle()
            compare(p.height, 400 - 14 - 50 - 80)
            const flick = child("history_flickable")
            verify(flick.contentHeight > flick.height)
            compare(flick.contentHeight, 40 * 28 + 39 * 2)
        }

        function test_clear_asks_first_and_moves_the_list_down() {
            show(5, 0, true)
            const list = child("history_list")
            const list_y = list.y
            mouseClick(child("clear_history_button"), 15, 15)
            const question = child("clear_question")
            verify(question.item !== null)
            compare(question.y, 6 + 30 + 4)
            compare(list.y, list_y + question.item.implicitHeight + 4)
            compare(Calls.calls(), ["confirming_clear=true"])
            // A further click leaves the question as it is.
            mouseClick(child("clear_history_button"), 15, 15)
            verify(test.panel().confirming_clear)
        }

        function test_cancel_keeps_the_rows() {
            show(5, 0, true)
            mouseClick(child("clear_history_button"), 15, 15)
            mouseClick(child("cancel_button"), 10, 10)
            verify(child("clear_question").item === null)
            compare(HistoryState.steps.count, 5)
            compare(Calls.calls(), ["confirming_clear=true", "confirming_clear=false"])
        }

        function test_clear_history_closes_the_question_then_clears_once() {
            show(5, 0, true)
            mouseClick(child("clear_history_button"), 15, 15)
            Calls.clear()
            mouseClick(child("clear_button"), 10, 10)
            compare(Calls.calls(), ["confirming_clear=false", "HistoryState.clear()"])
            verify(child("clear_question").item === null)
        }

        function test_question_layout() {
            show(5, 0, true)
            mouseClick(child("clear_history_button"), 15, 15)
            const q = child("clear_question").item
            const sentence = test.findChild(q, "sentence")
            compare(sentence.text, "Forget every step but the current one? The edit stays as it is.")
            compare(sentence.width, 232)
            verify(sentence.lineCount > 1)
            compare(q.implicitHeight, sentence.height + 56)
            const cancel = test.findChild(q, "cancel_button")
            const clear = test.findChild(q, "clear_button")
            compare(clear.x + clear.width, 8 + 232)
            compare(cancel.x + cancel.width + 6, clear.x)
            compare(cancel.height, 32)
            compare(clear.y, 8 + sentence.height + 8)
        }

        function test_reopened_panel_has_no_question() {
            show(5, 0, true)
            mouseClick(child("clear_history_button"), 15, 15)
            HistoryState.panel_open = false
            HistoryState.panel_open = true
            verify(!test.panel().confirming_clear)
            verify(child("clear_question").item === null)
        }

        function test_wheel_over_the_header_is_consumed() {
            show(5, 0, true)
            Calls.start_canvas()
            mouseWheel(child("history_title"), 20, 15, 0, -120)
            mouseWheel(child("history_frame"), 258, 44, 0, -120)
            compare(Calls.calls(), [])
            // The same turn beside the panel reaches the canvas.
            mouseWheel(view, 700, 500, 0, -120)
            verify(Calls.calls().length > 0)
        }

        function test_list_takes_no_wheel_while_unavailable_but_the_bar_drags() {
            view.height = 400
            show(40, 0, false)
            const flick = child("history_flickable")
            verify(!flick.interactive)
            mouseWheel(flick, 100, 50, 0, -120)
            compare(flick.contentY, 0)
            const track = child("scroll_track")
            verify(track.visible)
            mousePress(track, 4, 5)
            mouseMove(track, 4, 60)
            mouseRelease(track, 4, 60)
            verify(flick.contentY > 0)
            HistoryState.available = true
            verify(flick.interactive)
        }
    }
}
