import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Develop

Item {
    id: test
    width: 320
    height: 1200

    MaskAdjustmentsPanel {
        id: panel
        width: 300
        height: implicitHeight
    }

    TestCase {
        name: "MaskAdjustmentsPanel"
        when: windowShown

        // The order the recorder writes them in: opacity, the ten sliders, hue shift, hue,
        // range, switch.
        function select(values) {
            MasksState.mask_opacity = values[0]
            const keys = ["exposure", "highlights", "shadows", "brightness", "contrast", "temperature",
                          "tint", "saturation", "vibrance", "clarity", "hue_shift", "hue"]
            for (let i = 0; i < keys.length; ++i) MasksState[keys[i]] = values[i + 1]
            MasksState.color_shift_range = values[13]
            MasksState.color_shift_enabled = values[14] !== 0
        }
        function recorded(values) { return "MasksState.adjustments_changed(" + values.join(",") + ")" }

        function init() {
            select([100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 0])
            MasksState.name = ""
            wait(0)
            Calls.start_mask_adjustments()
        }

        function test_title_keeps_the_space_after_an_empty_name() {
            compare(findChild(panel, "title").text, "MASK · ")
            MasksState.name = "Sky"
            compare(findChild(panel, "title").text, "MASK · Sky")
        }

        function test_selecting_another_mask_reports_only_its_values() {
            const next = [40, 0.5, -20, 10, 5, -5, 30, 50, 15, 25, 35, -90, 200, 90, 1]
            select(next)
            compare(Calls.calls(), [])
            tryVerify(() => Calls.calls().length > 0)
            compare(Calls.calls(), [recorded(next)])
            wait(0)
            compare(Calls.calls().length, 1)
        }

        function test_the_colour_shift_switch_reports_once() {
            const sw = findChild(findChild(panel, "picker"), "shift_switch")
            mouseClick(sw, 100, 14)
            compare(MasksState.color_shift_enabled, true)
            tryVerify(() => Calls.calls().length > 0)
            compare(Calls.calls(), [recorded([100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 1])])
            wait(0)
            compare(Calls.calls().length, 1)
        }

        function test_sliders_follow_the_global_and_write_it() {
            const local = findChild(panel, "local")
            MasksState.exposure = 0.35
            compare(findChild(local, "exposure").value, 0.35)
            const tint = findChild(local, "tint")
            compare(tint.width, 292)
            tint.value = -100
            compare(MasksState.tint, -100)
            MasksState.tint = 50
            compare(tint.value, 50)
        }

        function test_opacity_resets_to_a_hundred() {
            MasksState.mask_opacity = 20
            const slider = findChild(panel, "opacity")
            compare(slider.value, 20)
            slider.value = slider.default_value
            compare(MasksState.mask_opacity, 100)
        }
    }
}
