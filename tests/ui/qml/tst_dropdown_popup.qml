import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Widgets

Item {
    id: test
    width: 600
    height: 600

    // A host as the dropdowns make one: a control that opens the popup under itself.
    Rectangle {
        id: host
        x: 20
        y: 20
        width: 220
        height: 30
        property QtObject open_popup: null
        property var options: []
        property int current: -1
        property var reports: []

        function open() {
            if (open_popup)
                open_popup.close()
            open_popup = popup_component.createObject(host, { options: host.options, current_index: host.current })
            open_popup.open()
            return open_popup
        }

        Component {
            id: popup_component
            DropdownPopup {
                width: 220
                onPicked: i => host.reports.push("picked " + i)
                onPick_finished: host.reports.push("finished")
            }
        }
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

    function numbered(n) {
        const out = []
        for (let i = 0; i < n; ++i)
            out.push("Option " + (i + 1))
        return out
    }

    TestCase {
        name: "DropdownPopup"
        when: windowShown

        function init() {
            PlatformState.alternate_palette = false
            host.reports = []
            mouseMove(test, 599, 599)
        }

        function cleanup() {
            if (host.open_popup)
                host.open_popup.close()
            tryVerify(() => host.open_popup === null)
        }

        function opened(options, current) {
            host.options = options
            host.current = current
            const popup = host.open()
            tryCompare(popup, "opened", true)
            return popup
        }

        function row(popup, i) { return test.findChild(popup.contentItem, "row_" + i) }
        function option(popup, i) { return test.findChild(row(popup, i), "option") }

        function test_chosen_row_looks_data() {
            return [
                { tag: "sRGB", p3: false, tint: Qt.rgba(0xee / 255, 0xb0 / 255, 0x4f / 255, 0.16), check: "#f5c26e" },
                { tag: "Display P3", p3: true, tint: Qt.rgba(0xe5 / 255, 0xb3 / 255, 0x60 / 255, 0.16), check: "#edc47b" },
            ]
        }

        function test_chosen_row_looks(data) {
            PlatformState.alternate_palette = data.p3
            const popup = opened(["A", "B", "C"], 2)
            compare(popup.height, 98)
            verify(!test.findChild(popup.contentItem, "scroll_track").visible)
            const chosen = option(popup, 2)
            const other = option(popup, 0)
            compare(chosen.color, data.tint)
            compare(other.color, Qt.rgba(0, 0, 0, 0))
            compare(test.findChild(chosen, "check").opacity, 1)
            compare(test.findChild(chosen, "check").color, data.check)
            compare(test.findChild(other, "check").opacity, 0)
            const label = test.findChild(chosen, "label")
            compare(label.font.weight, Font.DemiBold)
            compare(label.color, "#eeece6")
            compare(test.findChild(other, "label").color, "#b6b3a8")
            compare(label.x, 30)
            // Hovering wins over the tint, and leaving brings the tint back.
            mouseMove(chosen, 50, 15)
            compare(chosen.color, "#22221e")
            compare(test.findChild(chosen, "check").opacity, 1)
            mouseMove(test, 599, 599)
            compare(chosen.color, data.tint)
        }

        function test_no_row_chosen_data() {
            return [ { tag: "none", current: -1 }, { tag: "past the end", current: 5 }, { tag: "separator", current: 1 } ]
        }

        function test_no_row_chosen(data) {
            const popup = opened(["A", "-", "B"], data.current)
            compare(test.findChild(option(popup, 0), "check").opacity, 0)
            compare(test.findChild(option(popup, 2), "check").opacity, 0)
            const line = test.findChild(row(popup, 1), "separator")
            compare([line.x, line.y, line.width, line.height], [8, 4, 212 - 16, 1])
            compare(line.color, "#292924")
        }

        function test_pick_writes_reports_and_closes() {
            const popup = opened(["A", "-", "B"], 0)
            mouseClick(row(popup, 1))
            compare(host.reports, [])
            verify(popup.visible)
            mouseClick(row(popup, 2))
            compare(host.reports, ["picked 2", "finished"])
            tryVerify(() => host.open_popup === null)
        }

        function test_outside_click_closes_and_reopens_at_the_top() {
            let popup = opened(numbered(12), 0)
            popup.list.contentY = 48
            mouseClick(test, 500, 500)
            tryVerify(() => host.open_popup === null)
            compare(host.reports, [])
            popup = opened(numbered(12), 0)
            compare(popup.list.contentY, 0)
        }

        function test_long_list_scroll_bar() {
            const popup = opened(numbered(12), 0)
            compare(popup.height, 320)
            compare(popup.list.contentHeight, 360)
            const track = test.findChild(popup.contentItem, "scroll_track")
            const handle = test.findChild(popup.contentItem, "scroll_handle")
            verify(track.visible)
            // The track sits 13 px in from the popup's right edge and 7 below its top.
            const at = track.mapToItem(popup.contentItem, 0, 0)
            compare([at.x, at.y, track.width, track.height], [220 - 13, 7, 8, 320 - 14])
            compare(handle.height, 265.2)
            compare(handle.opacity, 0)
            popup.list.contentY = 10
            tryCompare(handle, "opacity", 0.45)
            mouseMove(track, 4, 100)
            tryCompare(handle, "opacity", 0.8)
            tryCompare(handle, "width", 6)
            // Dragging the handle by its free travel scrolls to the end.
            popup.list.contentY = 0
            mousePress(track, 4, 20)
            mouseMove(track, 4, 20 + (306 - 265.2))
            mouseRelease(track, 4, 20 + (306 - 265.2))
            compare(popup.list.contentY, 48)
        }

        function test_long_labels_elide() {
            const popup = opened(["A label far too long to fit in the popup's row, so it ends in an ellipsis"], 0)
            const label = test.findChild(option(popup, 0), "label")
            compare(label.width, 212 - 38)
            verify(label.truncated)
            compare(row(popup, 0).height, 30)
        }

        function test_empty_list() {
            const popup = opened([], -1)
            compare(popup.height, 8)
        }
    }
}
