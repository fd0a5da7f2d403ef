import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Filmstrip

Item {
    id: test
    width: 824
    height: 200

    property int steps: 0

    // What lies under the strip: it must not scroll when the wheel turns over the strip.
    Flickable {
        id: behind
        anchors.fill: parent
        contentHeight: 2000
    }

    Loader {
        id: host
        width: test.width
        height: 88
        active: false
        sourceComponent: Filmstrip {
            reveal: 1
            onStep: (delta) => test.steps += delta
        }
    }

    function rows(count) {
        const out = []
        for (let i = 0; i < count; ++i) out.push({ name: "IMG_" + i + ".JPG", status: 0, selected: false })
        return out
    }

    TestCase {
        name: "Filmstrip"
        when: windowShown

        function open_strip(count, current) {
            LibraryState.grid_items.set_rows(rows(count))
            LibraryState.focus_index = current
            Calls.start_filmstrip()
            host.active = true
            verify(host.item !== null)
            return host.item
        }

        function test_a_row_written_again_shows_its_thumbnail() {
            const strip = open_strip(20, 2)
            const cell = realized(strip).filter(c => c.shown_row === 3)[0]
            compare(cell.ready, false)
            const next = rows(20)
            next[3].status = 1
            LibraryState.grid_items.set_rows(next)
            compare(cell.ready, true)
            compare(realized(strip).filter(c => c.ready).length, 1)
        }

        function cleanup() {
            host.active = false
            test.steps = 0
            behind.contentY = 0
        }

        function realized(strip) {
            const out = []
            const content = strip.viewport.contentItem
            for (let i = 0; i < content.children.length; ++i)
                if (content.children[i].shown_row !== undefined) out.push(content.children[i])
            return out
        }

        // The viewport is 824 - 24 - 80 = 720 px wide.
        function test_creation_centres_the_open_photo_and_reports_once() {
            const strip = open_strip(5000, 2500)
            compare(strip.viewport.width, 720)
            compare(strip.viewport.contentX, 2500.5 * 92 - 360)
            // Never from inside the write that made the strip: the editor may hold its state.
            compare(Calls.calls(), [])
            wait(0)
            compare(Calls.calls(), ["LibraryState.set_strip_range(" + strip.first_visible + ", " + strip.visible_end + ")"])
            compare(strip.first_visible, Math.floor((2500.5 * 92 - 360) / 92))
            verify(realized(strip).length <= Math.ceil(720 / 92) + 3)
            compare(realized(strip).filter(c => c.current).length, 1)

            LibraryState.focus_index = 10
            compare(strip.viewport.contentX, 10.5 * 92 - 360)
            wait(0)
            compare(Calls.calls().length, 2, Calls.calls().join(" / "))
            compare(realized(strip).filter(c => c.current).length, 1)
            LibraryState.focus_index = 4999
            compare(strip.viewport.contentX, 5000 * 92 - 720)
        }

        function test_a_click_opens_the_row_under_it_after_scrolling() {
            const strip = open_strip(5000, 0)
            strip.scroll_by(-920)
            compare(strip.viewport.contentX, 920)
            const cell = realized(strip).find(c => c.shown_row === 12)
            verify(cell !== undefined)
            Calls.start_filmstrip()
            mouseClick(cell, 40, 30, Qt.LeftButton, Qt.ShiftModifier)
            compare(Calls.calls(), ["LibraryState.open_in_editor(12)"])
        }

        function test_the_wheel_scrolls_the_strip_and_not_what_lies_under_it() {
            const strip = open_strip(5000, 0)
            const cell = realized(strip)[1]
            mouseWheel(cell, 40, 30, 0, -120)
            compare(strip.viewport.contentX, 120)
            mouseWheel(cell, 40, 30, -240, 120)
            compare(strip.viewport.contentX, 360)
            compare(behind.contentY, 0)
            verify(strip.scrolling)
            verify(findChild(strip, "scrollbar_slot").item !== null)
        }

        function test_a_short_row_has_no_scrollbar_and_does_not_scroll() {
            const strip = open_strip(3, 1)
            compare(findChild(strip, "scrollbar_slot").item, null)
            strip.scroll_by(-200)
            compare(strip.viewport.contentX, 0)
        }

        function test_the_step_buttons_follow_the_open_photo() {
            const strip = open_strip(5, 0)
            const previous = findChild(strip, "previous_button"), next = findChild(strip, "next_button")
            compare(previous.opacity, 0)
            mouseClick(previous)
            compare(test.steps, 0)
            mouseClick(next)
            compare(test.steps, 1)
            LibraryState.focus_index = 4
            compare(next.opacity, 0)
            compare(previous.opacity, 1)
            mouseClick(previous)
            compare(test.steps, 0)
        }

        function test_the_scrollbar_drags_and_pins_at_both_ends() {
            const strip = open_strip(5000, 0)
            strip.scroll_by(-10)
            const bar = findChild(strip, "scrollbar_slot").item
            const touch = findChild(bar, "scrollbar_touch")
            compare(findChild(bar, "thumb").width, 24)
            // Beside the thumb: the thumb's middle jumps to the pointer.
            mousePress(touch, 360, 5)
            compare(findChild(bar, "thumb").x, 348)
            mouseMove(touch, 2000, 5)
            compare(strip.viewport.contentX, 5000 * 92 - 720)
            mouseMove(touch, -500, 5)
            compare(strip.viewport.contentX, 0)
            mouseRelease(touch, -500, 5)
        }
    }
}
