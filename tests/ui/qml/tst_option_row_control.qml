import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Widgets

// The settings rows' stepped slider: ticks and thumb on the steps, the previewed label while
// dragging, one report on release and none for the current step.
Item {
    id: test
    width: 400
    height: 100

    property var chosen: []

    OptionRowControl {
        id: slider
        width: 300
        options: ["Off", "Low", "Medium", "High", "Max"]
        value: 1
        onValue_chosen: index => test.chosen.push(index)
    }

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
    function part(name) { return find(slider, name) }

    TestCase {
        name: "OptionRowControl"
        when: windowShown

        function init() {
            test.chosen = []
            slider.options = ["Off", "Low", "Medium", "High", "Max"]
            slider.value = 1
            wait(PlatformState.duration_short + 50)
        }

        function test_steps_ticks_and_label() {
            const xs = [8, 63, 118, 173, 228]
            for (let i = 0; i < 5; ++i)
                compare(part("tick_" + i).x, xs[i] - 3.5)
            compare(part("thumb").x, 63 - 7)
            compare(part("track").width, 220)
            compare(part("track_fill").width, 55)
            compare(part("value_label").text, "Low")
            compare(part("tick_1").color, PlatformState.accent)
            compare(part("tick_2").color, Qt.color("#2a2a25"))
            slider.value = 7
            compare(part("value_label").text, "")
            slider.value = -1
            compare(part("value_label").text, "")
        }

        function test_drag_previews_and_reports_once_on_release() {
            const area = part("slider_area")
            mousePress(area, 173, 14)
            compare(part("value_label").text, "High")
            compare(part("track_fill").width, 165)
            mouseMove(area, 228, 14)
            compare(part("value_label").text, "Max")
            compare(test.chosen, [])
            mouseRelease(area, 228, 14)
            compare(test.chosen, [4])
            // The host ignored it: the thumb slides back to the value.
            compare(part("value_label").text, "Low")
            tryCompare(part("thumb"), "x", 63 - 7)
        }

        function test_release_on_the_current_step_reports_nothing() {
            const area = part("slider_area")
            mouseClick(area, 63, 14)
            compare(test.chosen, [])
            // Pressing on another step and dragging back: nothing either.
            mousePress(area, 228, 14)
            compare(part("value_label").text, "Max")
            mouseMove(area, 150, 14)
            mouseMove(area, 65, 14)
            mouseRelease(area, 65, 14)
            compare(test.chosen, [])
            compare(part("value_label").text, "Low")
        }

        function test_halfway_takes_the_upper_step() {
            mouseClick(part("slider_area"), 90.5, 14)
            compare(test.chosen, [2])
        }

        function test_a_single_option_reports_only_itself() {
            slider.options = ["Only"]
            slider.value = 0
            const area = part("slider_area")
            mouseClick(area, 220, 14)
            mouseClick(area, 10, 14)
            compare(test.chosen, [])
            slider.value = 3
            mouseClick(area, 220, 14)
            compare(test.chosen, [0])
            slider.options = []
            mouseClick(area, 10, 14)
            compare(test.chosen, [0])
        }
    }
}
