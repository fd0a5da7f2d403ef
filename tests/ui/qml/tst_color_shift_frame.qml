import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Develop

Item {
    id: test
    width: 320
    height: 400

    ColorShiftFrame {
        id: frame
        width: 300
        height: implicitHeight
    }

    TestCase {
        name: "ColorShiftFrame"
        when: windowShown

        function cleanupTestCase() {
            DevelopState.color_shift = false
            DevelopState.hue_shift = 0
            DevelopState.color_shift_center = 180
            DevelopState.color_shift_range = 60
        }

        function test_head_and_body_places() {
            const head = findChild(frame, "head")
            const picker = findChild(frame, "picker")
            compare(head.x, 4)
            compare(head.width, 292)
            compare(picker.x, 4)
            compare(picker.width, 292)
            compare(findChild(frame, "title").x, 22)
            compare(head.y, 14)
            compare(frame.implicitHeight, head.height + picker.implicitHeight + 34)
        }

        function test_links_both_ways() {
            const picker = findChild(frame, "picker")
            DevelopState.color_shift = true
            compare(picker.enabled, true)
            DevelopState.hue_shift = 30
            compare(picker.hue_shift, 30)
            compare(findChild(picker, "shift").value, 30)
            const strip = findChild(picker, "strip")
            mousePress(findChild(strip, "bar_row"), 17, 11)
            mouseRelease(findChild(strip, "bar_row"), 17, 11)
            compare(DevelopState.color_shift_center, Math.round(10 / 278 * 360))
            DevelopState.color_shift_center = 120
            compare(strip.hue, 120)
        }
    }
}
