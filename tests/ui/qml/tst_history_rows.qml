import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Canvas

Item {
    id: test
    width: 600
    height: 600

    HistoryStepRow {
        id: single
        index: 1
        width: 248
    }

    HistoryListArea {
        id: list
        y: 100
        width: 248
        height: 400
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
        name: "HistoryStepRow"
        when: windowShown

        function init() {
            Calls.start_history()
            PlatformState.alternate_palette = false
            HistoryState.steps.set_rows([])
            HistoryState.current_step = -1
            HistoryState.available = true
            single.tall_rows = false
            list.tall_rows = false
            mouseMove(test, 590, 590)
            Calls.clear()
        }

        function settle() { waitForItemPolished(test.findChild(list, "history_column")) }

        function label() { return test.findChild(single, "label") }
        function age() { return test.findChild(single, "age") }

        function test_looks_data() {
            return [
                { tag: "plain", current: false, undone: false, start: false,
                  weight: 400, italic: false, colour: "#eeece6", text: "Exposure" },
                { tag: "current", current: true, undone: false, start: false,
                  weight: 600, italic: false, colour: "#eeece6", text: "Exposure" },
                { tag: "undone", current: false, undone: true, start: false,
                  weight: 400, italic: true, colour: "#858277", text: "Exposure" },
                { tag: "start", current: false, undone: false, start: true,
                  weight: 400, italic: false, colour: "#eeece6", text: "Start · Exposure" },
                { tag: "current start", current: true, undone: false, start: true,
                  weight: 600, italic: false, colour: "#eeece6", text: "Start · Exposure" },
                { tag: "undone start", current: false, undone: true, start: true,
                  weight: 400, italic: true, colour: "#858277", text: "Start · Exposure" },
            ]
        }

        function test_looks(data) {
            single.row = { label: "Exposure", age: "3 min", first_step: data.start, undone: data.undone }
            HistoryState.current_step = data.current ? 1 : 0
            compare(single.is_current, data.current)
            compare(label().text, data.text)
            compare(label().font.weight, data.weight)
            compare(label().font.italic, data.italic)
            compare(label().color, Qt.color(data.colour))
            compare(age().text, "3 min")
            compare(age().color, Qt.color("#858277"))
            compare(single.border.width, data.current ? 1 : 0)
            if (data.current)
                tryCompare(single, "color", Qt.color("#29eeb04f"))
            else
                tryCompare(single, "color", Qt.rgba(0, 0, 0, 0))
        }

        function test_hover_never_replaces_the_current_fill() {
            single.row = { label: "Exposure", age: "now", first_step: false, undone: false }
            HistoryState.current_step = 0
            mouseMove(single, 40, 10)
            tryCompare(single, "color", Qt.color("#22221e"))
            HistoryState.current_step = 1
            tryCompare(single, "color", Qt.color("#29eeb04f"))
        }

        function test_palette_flag_switches_the_accent() {
            single.row = { label: "Exposure", age: "now", first_step: false, undone: false }
            HistoryState.current_step = 1
            compare(single.border.color, Qt.color("#66eeb04f"))
            PlatformState.alternate_palette = true
            compare(single.border.color, Qt.color("#66e5b360"))
            tryCompare(single, "color", Qt.color("#29e5b360"))
        }

        function test_long_label_elides_and_the_age_stays_whole() {
            single.row = { label: "A very long step name that never fits into a single history row at all",
                           age: "12 mo", first_step: false, undone: false }
            verify(label().truncated)
            compare(age().width, age().implicitWidth)
            compare(age().x + age().width, 248 - 10)
            compare(label().x, 10)
            compare(label().x + label().width + 8, age().x)
        }

        function test_tall_rows() {
            compare(single.height, 28)
            single.tall_rows = true
            compare(single.height, 36)
            HistoryState.steps.set_rows([
                { label: "B", age: "now", first_step: false, undone: false },
                { label: "A", age: "now", first_step: true, undone: false }])
            settle()
            compare(list.content_height, 28 + 2 + 28)
            list.tall_rows = true
            settle()
            compare(list.content_height, 36 + 2 + 36)
        }

        function test_click_sends_the_row_position_also_on_the_current_row() {
            HistoryState.steps.set_rows([
                { label: "Contrast", age: "now", first_step: false, undone: true },
                { label: "Exposure", age: "1 min", first_step: false, undone: true },
                { label: "Opened", age: "2 min", first_step: true, undone: false }])
            HistoryState.current_step = 2
            settle()
            const rows = test.findChild(list, "history_rows")
            compare(rows.count, 3)
            mouseClick(rows.itemAt(0), 20, 10)
            mouseClick(rows.itemAt(2), 20, 10)
            compare(Calls.calls(), ["HistoryState.select_step(0)", "HistoryState.select_step(2)"])
            compare(rows.itemAt(1).y, 30)
            compare(rows.itemAt(2).y, 60)
        }

        function test_rows_change_in_place() {
            HistoryState.steps.set_rows([
                { label: "Exposure", age: "now", first_step: false, undone: false },
                { label: "Opened", age: "1 min", first_step: true, undone: false }])
            const rows = test.findChild(list, "history_rows")
            const top = rows.itemAt(0)
            HistoryState.steps.set_rows([
                { label: "Exposure", age: "now", first_step: false, undone: true },
                { label: "Opened", age: "1 min", first_step: true, undone: false }])
            verify(rows.itemAt(0) === top)
            compare(test.findChild(top, "label").font.italic, true)
            HistoryState.steps.set_rows([{ label: "History cleared", age: "now", first_step: true, undone: false }])
            HistoryState.current_step = 0
            compare(rows.count, 1)
            compare(test.findChild(rows.itemAt(0), "label").text, "Start · History cleared")
            compare(test.findChild(rows.itemAt(0), "label").font.weight, 600)
        }
    }
}
