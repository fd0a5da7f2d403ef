import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Develop

Item {
    id: test
    width: 420
    height: 400

    // A host's two-way links, kept in plain properties here.
    property bool shift_on: false
    property real centre: 90
    property real range: 60
    property real amount: 0

    ColorShiftPicker {
        id: picker
        x: 4
        width: 374
        height: implicitHeight
        pick_target: 1
        switch_label: "Color shift"
        Binding on enabled { value: test.shift_on }
        Binding on hue_center { value: test.centre }
        Binding on hue_range { value: test.range }
        Binding on hue_shift { value: test.amount }
        onEnabledChanged: test.shift_on = enabled
        onHue_centerChanged: test.centre = hue_center
        onHue_rangeChanged: test.range = hue_range
        onHue_shiftChanged: test.amount = hue_shift
    }

    HueRangeStrip {
        id: lone
        y: 250
        width: 374
        height: implicitHeight
        hue: 90
        range: 60
    }

    TestCase {
        name: "ColorShiftPicker"
        when: windowShown

        function init() {
            AutoAdjustState.picking = false
            AutoAdjustState.pick_target = 0
            test.shift_on = false
            test.centre = 90
            test.range = 60
            test.amount = 0
            lone.hue = 90
            lone.range = 60
        }
        function cleanupTestCase() {
            AutoAdjustState.picking = false
            AutoAdjustState.pick_target = 0
        }

        function bar_of(strip) { return findChild(strip, "bar_row") }

        function test_pick_arms_here_then_disarms() {
            const button = findChild(picker, "pick_button")
            const sw = findChild(picker, "shift_switch")
            compare(sw.label, "Color shift")
            mouseClick(button)
            compare(AutoAdjustState.pick_target, 1)
            compare(AutoAdjustState.picking, true)
            compare(test.shift_on, true)
            compare(sw.label, "Click a color in the image")
            mouseClick(button)
            compare(AutoAdjustState.picking, false)
            compare(test.shift_on, true)
            compare(sw.label, "Color shift")
        }

        function test_pick_armed_elsewhere_switches_off_first() {
            AutoAdjustState.pick_target = 2
            AutoAdjustState.picking = true
            const button = findChild(picker, "pick_button")
            mouseClick(button)
            compare(AutoAdjustState.picking, false)
            compare(AutoAdjustState.pick_target, 1)
            compare(test.shift_on, false)
            mouseClick(button)
            compare(AutoAdjustState.picking, true)
            compare(test.shift_on, true)
        }

        function test_switch_and_dimming_follow_the_host() {
            compare(findChild(picker, "strip_layer").opacity, 0.4)
            compare(findChild(picker, "shift_layer").opacity, 0.4)
            mouseClick(findChild(picker, "shift_switch"), 100, 14)
            compare(test.shift_on, true)
            compare(findChild(picker, "strip_layer").opacity, 1)
            test.shift_on = false
            compare(findChild(picker, "shift_switch").checked, false)
        }

        function test_value_text_names_the_range() {
            const value = findChild(findChild(picker, "strip"), "value")
            compare(value.text, "Lime \u00b1 30\u00b0")
            test.range = 360
            compare(value.text, "All colors")
            test.centre = 15
            test.range = 30
            compare(value.text, "Orange \u00b1 15\u00b0")
        }

        function test_a_press_away_from_the_handle_moves_the_centre_while_dimmed() {
            const strip = findChild(picker, "strip")
            // 1 px per degree: x 307 is hue 300.
            mousePress(bar_of(strip), 307, 11)
            compare(test.centre, 300)
            compare(ViewportState.interacting, true)
            mouseMove(bar_of(strip), 207, 11)
            compare(test.centre, 200)
            mouseRelease(bar_of(strip), 207, 11)
            compare(ViewportState.interacting, false)
            test.centre = 45
            compare(strip.hue, 45)
        }

        function test_dragging_an_end_widens_the_range() {
            // Centre 90 at x 97, ends at 67 and 127.
            mousePress(bar_of(lone), 128, 11)
            compare(lone.range_mode, true)
            compare(lone.hue, 90)
            compare(lone.range, 60)
            compare(findChild(lone, "marker_1").width, 6)
            mouseMove(bar_of(lone), 157, 11)
            compare(lone.range, 120)
            mouseMove(bar_of(lone), 97, 11)
            compare(lone.range, 15)
            mouseRelease(bar_of(lone), 97, 11)
            compare(findChild(lone, "marker_1").width, 4)
            compare(lone.hue, 90)
        }

        function test_double_click_resets_the_range_and_keeps_the_hue() {
            lone.range = 200
            mouseDoubleClickSequence(bar_of(lone), 307, 11)
            compare(lone.range, 60)
            compare(lone.hue, 300)
        }
    }
}
