import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Widgets

Item {
    id: test
    width: 400
    height: 400

    Flickable {
        id: flick
        x: 20
        y: 20
        width: 248
        height: 200
        contentWidth: width
        contentHeight: 800
        boundsBehavior: Flickable.StopAtBounds
        clip: true
    }

    OverlayScrollBar {
        id: bar
        flickable: flick
        x: flick.x
        y: flick.y
        width: flick.width
        height: flick.height
    }

    function track() { return find(bar, "scroll_track") }
    function handle() { return find(bar, "scroll_handle") }
    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "OverlayScrollBar"
        when: windowShown

        function init() {
            // Two moves: a move to where the pointer already is changes no hover.
            mouseMove(test, 390, 390)
            mouseMove(test, 395, 395)
            flick.contentHeight = 800
            flick.contentY = 0
            bar.hide_timer.stop()
            bar.scrolling = false
            tryCompare(test.handle(), "opacity", 0)
        }

        function test_track_and_handle_geometry() {
            const track = test.track()
            compare(track.x, 248 - 9)
            compare(track.y, 3)
            compare(track.width, 8)
            compare(track.height, 194)
            // Quarter of the content shows: a quarter of the track.
            compare(test.handle().height, 194 / 4)
            compare(test.handle().width, 4)
            compare(test.handle().x, 3)
            flick.contentY = 600
            compare(test.handle().y + test.handle().height, 194)
            // Long content: the handle stays 24 long and ends 3 px above the list's end.
            flick.contentHeight = 20000
            flick.contentY = 19800
            compare(test.handle().height, 24)
            compare(track.y + test.handle().y + test.handle().height, 200 - 3)
        }

        function test_a_pixel_of_overflow_shows_no_bar() {
            flick.contentHeight = 201
            verify(!test.track().visible)
            mouseMove(test.track(), 4, 20)
            verify(!bar.bar_active)
            flick.contentHeight = 202
            verify(test.track().visible)
        }

        function test_scrolling_shows_the_bar_until_800_ms_after_the_last_scroll() {
            flick.contentY = 50
            verify(bar.scrolling)
            tryCompare(test.handle(), "opacity", 0.45)
            wait(500)
            flick.contentY = 100
            wait(500)
            // 1000 ms after the first scroll, 500 after the last: still shown.
            verify(bar.scrolling)
            compare(test.handle().opacity, 0.45)
            tryVerify(() => !bar.scrolling, 500)
            verify(!bar.hide_timer.running)
            tryCompare(test.handle(), "opacity", 0, 600)
        }

        function test_hover_keeps_the_bar_and_widens_the_handle() {
            mouseMove(test.track(), 4, 150)
            verify(bar.bar_active)
            tryCompare(test.handle(), "opacity", 0.8)
            tryCompare(test.handle(), "width", 6)
            compare(test.handle().x, 1)
            flick.contentY = 40
            tryVerify(() => !bar.scrolling, 1200)
            compare(test.handle().opacity, 0.8)
            mouseMove(test, 395, 395)
            tryCompare(test.handle(), "opacity", 0, 600)
            tryCompare(test.handle(), "width", 4)
        }

        function test_press_without_move_keeps_the_content() {
            flick.contentY = 100
            mouseMove(test.track(), 4, 180)
            mousePress(test.track(), 4, 180)
            mouseRelease(test.track(), 4, 180)
            compare(flick.contentY, 100)
        }

        function test_drag_follows_the_pointer_and_clamps() {
            // Handle 194 * 200 / 970 = 40, travel 154, range 770.
            flick.contentHeight = 970
            mouseMove(test.track(), 4, 10)
            mousePress(test.track(), 4, 10)
            mouseMove(test.track(), 4, 10 + 77)
            compare(flick.contentY, 385)
            mouseMove(test.track(), 4, 190)
            compare(flick.contentY, 770)
            mouseRelease(test.track(), 4, 190)
            mousePress(test.track(), 4, 190)
            mouseMove(test.track(), 4, 100)
            mouseMove(test.track(), 4, -20)
            compare(flick.contentY, 0)
            mouseRelease(test.track(), 4, -20)
            verify(!bar.bar_active)
        }
    }
}
