import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Heal

// The spot list over HealState.spots: its height and scroll bar by the number of spots, the rows'
// hover index, selection and removal.
Item {
    id: root
    width: 400
    height: 400

    SpotList {
        id: list
        x: 4
        y: 10
        width: 240
    }

    function spots(n, selected) {
        const rows = []
        for (let i = 0; i < n; ++i)
            rows.push({ size: (2.5 + i).toFixed(1) + " %", clone: i % 2 === 1, selected: i === selected })
        return rows
    }

    TestCase {
        name: "SpotList"
        when: windowShown

        function row(i) { return findChild(list, "spot_row_" + i) }
        // The rows, laid out.
        function show(n, selected) {
            HealState.spots.set_rows(root.spots(n, selected))
            waitForRendering(list)
        }

        function init() {
            Calls.start_spots()
            PlatformState.alternate_palette = false
            HealState.highlighted_spot = -1
            mouseMove(root, 395, 395)
        }

        function cleanup() { HealState.spots.set_rows([]) }

        function test_height_by_spots_data() {
            return [
                { tag: "one spot", n: 1, height: 32, range: 0, bar: false },
                { tag: "six spots", n: 6, height: 202, range: 0, bar: false },
                { tag: "seven spots", n: 7, height: 204, range: 32, bar: true, handle: 204 * 198 / 236 },
            ]
        }

        function test_height_by_spots(data) {
            show(data.n, -1)
            compare(list.height, data.height)
            compare(list.implicitHeight, data.height)
            compare(list.scroll_range, data.range)
            compare(findChild(list.scroll_bar, "scroll_track").visible, data.bar)
            if (data.bar) {
                fuzzyCompare(list.scroll_bar.geometry.handle_length, data.handle, 1e-6)
                fuzzyCompare(list.scroll_bar.geometry.handle_length, 171.2, 0.05)
            }
            // Rows are 32 high, 34 apart.
            compare(row(data.n - 1).y, (data.n - 1) * 34)
            compare(row(data.n - 1).height, 32)
        }

        function test_row_texts() {
            show(12, 11)
            compare(findChild(row(0), "spot_number").text, "1")
            compare(findChild(row(0), "spot_mode").text, "Heal")
            compare(findChild(row(1), "spot_mode").text, "Clone")
            compare(findChild(row(0), "spot_size").text, "2.5 %")
            const last = row(11)
            compare(findChild(last, "spot_number").text, "12")
            // The selected clone: weight 600, accent fill and border, light amber digit.
            compare(findChild(last, "spot_mode").font.weight, Font.DemiBold)
            compare(findChild(row(0), "spot_mode").font.weight, Font.Normal)
            verify(Qt.colorEqual(last.border.color, Qt.rgba(0xee / 255, 0xb0 / 255, 0x4f / 255, 0.4)))
            compare(last.border.width, 1)
            verify(Qt.colorEqual(findChild(last, "spot_number").color, "#f5c26e"))
            verify(Qt.colorEqual(findChild(row(0), "spot_number").color, "#b6b3a8"))
            verify(Qt.colorEqual(findChild(last, "spot_badge").border.color, "#eeb04f"))
            PlatformState.alternate_palette = true
            verify(Qt.colorEqual(findChild(last, "spot_number").color, "#edc47b"))
            verify(Qt.colorEqual(findChild(last, "spot_badge").border.color, "#e5b360"))
            tryVerify(() => Qt.colorEqual(last.color, Qt.rgba(0xe5 / 255, 0xb3 / 255, 0x60 / 255, 0.16)))
        }

        function test_hover_ends_on_the_new_row_either_way() {
            show(4, -1)
            // Leave, then enter.
            row(1).hover_changed(true)
            row(1).hover_changed(false)
            row(2).hover_changed(true)
            compare(HealState.highlighted_spot, 2)
            // Enter, then leave.
            row(1).hover_changed(true)
            row(2).hover_changed(true)
            row(1).hover_changed(false)
            compare(HealState.highlighted_spot, 2)
            // With the pointer: row to row, then out of the list.
            HealState.highlighted_spot = -1
            mouseMove(row(1), 60, 16)
            compare(HealState.highlighted_spot, 1)
            mouseMove(row(2), 60, 16)
            compare(HealState.highlighted_spot, 2)
            tryVerify(() => Qt.colorEqual(row(2).color, "#22221e"))
            mouseMove(root, 395, 395)
            compare(HealState.highlighted_spot, -1)
        }

        function test_click_selects_or_clears() {
            show(3, 1)
            mouseClick(row(0), 60, 16)
            mouseClick(row(1), 60, 16)
            compare(Calls.calls(), ["HealState.select_spot(0)", "HealState.select_spot(-1)"])
        }

        function test_remove_does_not_select() {
            show(3, -1)
            const button = findChild(row(2), "remove_spot")
            compare(button.x, 240 - 2 - 30)
            mouseMove(button, 15, 13)
            verify(Qt.colorEqual(findChild(row(2), "remove_icon").color, "#eeece6"))
            mouseClick(button, 15, 13)
            compare(Calls.calls(), ["HealState.delete_spot(2)"])
        }

        function test_wheel_scrolls_and_shows_the_bar() {
            show(7, -1)
            const handle = findChild(list.scroll_bar, "scroll_handle")
            compare(handle.opacity, 0)
            mouseWheel(list, 100, 100, 0, -120)
            tryVerify(() => list.flickable.contentY > 0)
            tryCompare(handle, "opacity", 0.45)
        }
    }
}
