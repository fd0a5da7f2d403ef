import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Dialogs

Item {
    id: test
    width: 600
    height: 500

    TextLink { id: link; x: 10; y: 10; text: "All" }
    SignalSpy { id: link_clicks; target: link; signalName: "clicked" }

    CheckListItem { id: row; x: 10; y: 40; width: 240 }
    SignalSpy { id: row_clicks; target: row; signalName: "toggled" }

    CheckListAllNone { id: list; x: 10; y: 100; width: 452; title: "Keep" }
    SignalSpy { id: list_toggles; target: list; signalName: "toggled" }
    SignalSpy { id: list_all; target: list; signalName: "set_all" }

    function entries(n) {
        const out = [];
        for (let i = 0; i < n; ++i) out.push({ name: "Group " + i, detail: "", holds: i % 2 === 0, chosen: i < 3 });
        return out;
    }

    TestCase {
        name: "CheckList"
        when: windowShown

        function init() {
            PlatformState.alternate_palette = false
            row.entry = { name: "Light", detail: "", holds: true, chosen: false }
            list.model = entries(7)
            link_clicks.clear()
            row_clicks.clear()
            list_toggles.clear()
            list_all.clear()
        }

        function test_link_lightens_under_the_pointer_and_reports_every_click() {
            compare(link.color, Qt.color("#eeb04f"))
            mouseMove(link, 3, 3)
            tryCompare(link, "color", Qt.color("#f5c26e"))
            mouseMove(test, 300, 5)
            tryCompare(link, "color", Qt.color("#eeb04f"))
            PlatformState.alternate_palette = true
            compare(link.color, Qt.color("#e5b360"))
            mouseClick(link)
            mouseClick(link)
            mouseClick(link)
            compare(link_clicks.count, 3)
        }

        function test_not_edited_rule_data() {
            return [
                { tag: "edited, no note", holds: true, detail: "", label: "#eeece6", note: "" },
                { tag: "not edited, no note", holds: false, detail: "", label: "#b6b3a8", note: "not edited" },
                { tag: "note wins over edited", holds: true, detail: "Velvia / Vivid", label: "#eeece6", note: "Velvia / Vivid" },
                { tag: "note wins over not edited", holds: false, detail: "Acros", label: "#b6b3a8", note: "Acros" }
            ]
        }

        function test_not_edited_rule(data) {
            row.entry = { name: "Film simulation", detail: data.detail, holds: data.holds, chosen: false }
            compare(findChild(row, "label").color, Qt.color(data.label))
            compare(findChild(row, "note").text, data.note)
            compare(findChild(row, "label").text, "Film simulation")
        }

        function test_tick_box_and_click() {
            const box = findChild(row, "tick_box")
            compare(box.border.width, 1.5)
            compare(box.color, Qt.color("transparent"))
            verify(findChild(row, "tick_mark").item === null)
            row.entry = { name: "Light", detail: "", holds: false, chosen: true }
            compare(box.border.width, 0)
            compare(box.color, Qt.color("#eeb04f"))
            verify(findChild(row, "tick_mark").item !== null)
            compare(box.x, 6)
            compare(box.y, 7)
            // A dimmed row still reports, and the row never ticks itself.
            mouseClick(row)
            compare(row_clicks.count, 1)
            compare(row.entry.chosen, true)
        }

        function visible_rows(column) {
            const out = [];
            for (let i = 0; i < column.children.length; ++i) {
                const r = column.children[i];
                if (r.objectName.startsWith("check_row_") && r.visible && r.height === 30) out.push(r);
            }
            return out;
        }

        function test_seven_rows_split_four_and_three() {
            const box = findChild(list, "rows_box")
            compare(box.height, 128)
            compare(list.height, list.header_height + 6 + 128)
            const first = visible_rows(findChild(list, "column_0"))
            const second = visible_rows(findChild(list, "column_1"))
            compare(first.length, 4)
            compare(second.length, 3)
            compare(second[0].objectName, "check_row_4")
            compare(second[2].y, 60)
            compare(findChild(list, "column_0").width, 220)
            compare(findChild(list, "column_1").x, 228)
        }

        function test_counts_data() {
            return [
                { tag: "empty", n: 0, first: 0, second: 0, box: 8 },
                { tag: "one", n: 1, first: 1, second: 0, box: 38 },
                { tag: "eight", n: 8, first: 4, second: 4, box: 128 },
                { tag: "nine", n: 9, first: 5, second: 4, box: 158 }
            ]
        }

        function test_counts(data) {
            list.model = entries(data.n)
            compare(findChild(list, "rows_box").height, data.box)
            compare(visible_rows(findChild(list, "column_0")).length, data.first)
            compare(visible_rows(findChild(list, "column_1")).length, data.second)
        }

        function test_clicks_report_the_opposite_tick_and_change_nothing() {
            const ticked = findChild(list, "check_row_1")   // chosen
            const unticked = findChild(list, "check_row_5") // not chosen, second column
            mouseClick(ticked)
            mouseClick(unticked)
            compare(list_toggles.count, 2)
            compare(Array.from(list_toggles.signalArguments[0]), [1, false])
            compare(Array.from(list_toggles.signalArguments[1]), [5, true])
            compare(findChild(ticked, "tick_box").color, Qt.color("#eeb04f"))
        }

        function test_all_and_none_report_even_when_empty() {
            list.model = []
            compare(findChild(list, "all_link").text, "All")
            mouseClick(findChild(list, "all_link"))
            mouseClick(findChild(list, "none_link"))
            compare(list_all.count, 2)
            compare(Array.from(list_all.signalArguments[0]), [true])
            compare(Array.from(list_all.signalArguments[1]), [false])
            // The links sit at the right end of the header.
            const none = findChild(list, "none_link")
            compare(none.x + none.width, list.width)
        }
    }
}
