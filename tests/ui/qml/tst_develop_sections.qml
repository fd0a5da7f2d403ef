import QtQuick
import QtQuick.Controls
import QtTest
import Vantrel.Globals
import Vantrel.Develop

Item {
    id: test
    width: 700
    height: 900

    LightSection {
        id: light
        x: 0
        y: 0
        width: 300
        height: implicitHeight
    }

    ColorSection {
        id: color
        x: 320
        y: 0
        width: 300
        height: implicitHeight
    }

    Component {
        id: color_component
        ColorSection {}
    }

    TestCase {
        name: "DevelopSections"
        when: windowShown

        function value_text(section, slider_name) {
            const slider = findChild(section, slider_name)
            verify(slider, slider_name)
            return findChild(slider, "value_text").text
        }

        // The white-balance lists shown over the window (the content of each open popup).
        function popups() {
            const items = test.Overlay.overlay.children
            let found = []
            for (let i = 0; i < items.length; ++i) {
                const content = findChild(items[i], "white_balance_popup")
                if (items[i].visible && content) found.push(content)
            }
            return found
        }

        function init() {
            Calls.start_develop_sections()
            DevelopState.white_balance_entries.set_rows(["As shot", "Auto", "Custom"])
            DevelopState.white_balance_mode = 0
            DevelopState.white_balance_custom = false
            DevelopState.has_as_shot = false
            DevelopState.temperature_base = 0
            DevelopState.temperature = 0
            AutoAdjustState.picking = false
            AutoAdjustState.pick_target = 0
        }

        function cleanup() {
            if (color.popup) color.popup.close()
            wait(0)
        }

        function test_light_value_texts() {
            DevelopState.exposure = 0.5
            compare(value_text(light, "exposure"), "+0.50 EV")
            DevelopState.exposure = -1.25
            compare(value_text(light, "exposure"), "-1.25 EV")
            DevelopState.gamma = 1.25
            compare(value_text(light, "gamma"), "1.25")
            DevelopState.highlights = 35
            compare(value_text(light, "highlights"), "+35")
            compare(findChild(light, "gamma").default_value, 1)
            DevelopState.exposure = 0
            DevelopState.gamma = 1
            DevelopState.highlights = 0
        }

        function test_light_slider_writes_the_global() {
            const contrast = findChild(light, "contrast")
            const track = findChild(contrast, "touch")
            mousePress(track, track.width - 1, 12)
            mouseRelease(track, track.width - 1, 12)
            compare(DevelopState.contrast, 100)
            DevelopState.contrast = 0
            compare(contrast.value, 0)
        }

        function test_auto_calls_once() {
            const button = findChild(light, "auto_button")
            compare(button.height, 20)
            compare(button.width, findChild(button, "label").implicitWidth + 16)
            mouseClick(button)
            compare(Calls.calls().filter(c => c.startsWith("DevelopState.auto_tone")).length, 1)
        }

        function test_light_head_places_icon_and_title() {
            const head = findChild(light, "head")
            compare(findChild(head, "title").text, "LIGHT")
            compare(findChild(head, "title").x, 22)
            const icon = findChild(head, "head_icon")
            compare(icon.width, 14)
            compare(icon.y, (head.height - 14) / 2)
            compare(head.height, 20)
        }

        function test_temperature_and_tint_follow_custom() {
            const temperature = findChild(color, "temperature")
            const tint = findChild(color, "tint")
            verify(!temperature.enabled)
            verify(!tint.enabled)
            verify(findChild(color, "saturation").enabled)
            DevelopState.white_balance_custom = true
            verify(temperature.enabled)
            verify(tint.enabled)
        }

        function test_temperature_in_kelvin_with_an_as_shot_white() {
            const temperature = findChild(color, "temperature")
            compare(temperature.minimum, -100)
            compare(value_text(color, "temperature"), "0")
            DevelopState.has_as_shot = true
            DevelopState.temperature_base = -181.818
            DevelopState.temperature = -200
            compare(temperature.minimum, -500)
            compare(temperature.maximum, -100)
            compare(temperature.default_value, DevelopState.temperature_base)
            compare(value_text(color, "temperature"), "5000 K")
            compare(temperature.format_value(-181.818), "5500")
            compare(findChild(temperature, "marks").count, 9)
        }

        function test_typed_kelvin() {
            DevelopState.has_as_shot = true
            DevelopState.white_balance_custom = true
            DevelopState.temperature = -200
            const temperature = findChild(color, "temperature")
            temperature.editing = true
            const input = findChild(temperature, "value_input")
            // Kelvin typed, snapped to the slider's 0.1 step; a word keeps the value.
            input.commit_text("6500")
            fuzzyCompare(DevelopState.temperature, -153.8, 1e-3)
            temperature.editing = true
            findChild(temperature, "value_input").commit_text("warm")
            fuzzyCompare(DevelopState.temperature, -153.8, 1e-3)
            verify(!temperature.editing)
        }

        function test_picker_arms_disarms_and_retargets() {
            const button = findChild(color, "picker_button")
            mouseClick(button)
            verify(AutoAdjustState.picking)
            compare(AutoAdjustState.pick_target, 2)
            verify(color.picker_active)
            // Lit while armed, also once the pointer has left.
            mouseMove(test, 5, 880)
            tryVerify(() => Qt.colorEqual(button.color, "#22221e"))
            mouseClick(button)
            verify(!AutoAdjustState.picking)
            AutoAdjustState.pick_target = 1
            AutoAdjustState.picking = true
            mouseClick(button)
            verify(AutoAdjustState.picking)
            compare(AutoAdjustState.pick_target, 2)
        }

        function test_face_shows_the_mode_or_nothing() {
            const face = findChild(color, "mode_text")
            DevelopState.white_balance_mode = 2
            compare(face.text, "Custom")
            DevelopState.white_balance_mode = 5
            compare(face.text, "")
            DevelopState.white_balance_mode = -1
            compare(face.text, "")
            DevelopState.white_balance_entries.set_rows(["As shot", "Auto", "Custom", "-", "Daylight", "Cloudy"])
            DevelopState.white_balance_mode = 4
            compare(face.text, "Daylight")
            DevelopState.white_balance_entries.set_rows(["As shot", "Auto", "Custom", "-", "Tungsten", "Cloudy"])
            compare(face.text, "Tungsten")
        }

        function test_popup_sizes() {
            const face = findChild(color, "white_balance_face")
            mouseClick(face)
            compare(popups().length, 1)
            compare(findChild(popups()[0], "card").height, 98)
            compare(findChild(popups()[0], "card").width, face.width)
            mouseClick(face)
            DevelopState.white_balance_entries.set_rows(["As shot", "Auto", "Custom", "-", "Daylight", "Cloudy",
                                                         "Shade", "Tungsten", "Fluorescent", "Flash"])
            mouseClick(face)
            compare(findChild(popups()[0], "card").height, 287)
        }

        // The list stays 34 px under its face and as wide as it when the section moves or
        // resizes under it (a scrolled or wider panel).
        function test_popup_stays_on_its_face() {
            const face = findChild(color, "white_balance_face")
            mouseClick(face)
            const card = findChild(popups()[0], "card")
            const offset = () => {
                const c = card.mapToItem(null, 0, 0), f = face.mapToItem(null, 0, 0)
                return Qt.point(c.x - f.x, c.y - f.y)
            }
            compare(offset(), Qt.point(0, 34))
            color.y = -60
            tryVerify(() => offset().x === 0 && offset().y === 34, 1000, JSON.stringify(offset()))
            color.width = 340
            tryCompare(card, "width", face.width)
            color.y = 0
            color.width = 300
        }

        function test_two_quick_clicks_leave_one_popup() {
            const face = findChild(color, "white_balance_face")
            color.open_popup()
            color.open_popup()
            wait(0)
            compare(popups().length, 1)
            verify(color.popup.contentItem === popups()[0])
        }

        function test_choosing_an_entry() {
            const face = findChild(color, "white_balance_face")
            mouseClick(face)
            const card = findChild(popups()[0], "card")
            // Third row: 4 px inset + two rows of 30 px + half a row.
            mouseClick(card, 40, 4 + 60 + 15)
            compare(DevelopState.white_balance_mode, 2)
            verify(Calls.calls().indexOf("DevelopState.white_balance_chosen(2)") >= 0, Calls.calls().join(";"))
            wait(0)
            compare(popups().length, 0)
            compare(color.popup, null)
        }

        // A section that goes while its list is open takes the list with it: left behind, the
        // list would lie over the window, deaf to every click (its handlers end with the section).
        function test_the_list_goes_with_its_section() {
            const section = createTemporaryObject(color_component, test, {x: 320, y: 400, width: 300})
            section.height = section.implicitHeight
            mouseClick(findChild(section, "white_balance_face"))
            compare(popups().length, 1)
            section.destroy()
            tryVerify(() => popups().length === 0)
            compare(DevelopState.white_balance_mode, 0)
        }

        function test_click_outside_closes() {
            mouseClick(findChild(color, "white_balance_face"))
            compare(popups().length, 1)
            mouseClick(test, 5, 880)
            wait(0)
            compare(popups().length, 0)
        }
    }
}
