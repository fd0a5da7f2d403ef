import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Develop

Item {
    id: test
    width: 400
    height: 900

    ColorMixerSection {
        id: mixer
        width: 300
        height: implicitHeight
    }

    TestCase {
        name: "ColorMixerSection"
        when: windowShown

        function page(name) { return findChild(mixer, "mixer_page_" + name) }
        function choose(i) {
            const choice = findChild(mixer, "page_choice")
            mouseClick(choice, choice.width * (2 * i + 1) / 6, 14)
            // The page that went away is deleted on the next turn of the event loop.
            wait(0)
        }

        function init() {
            mixer.selected_page = 0
            DevelopState.mixer_red_hue = 0
            DevelopState.mixer_purple_saturation = 0
        }

        function test_starts_on_hue_with_eight_bands() {
            verify(page("hue"))
            verify(!page("saturation"))
            compare(findChild(page("hue"), "bands").count, 8)
            compare(findChild(mixer, "title").text, "COLOR MIXER")
        }

        function test_switch_keeps_values() {
            DevelopState.mixer_red_hue = 40
            compare(findChild(page("hue"), "band_red").value, 40)
            choose(1)
            compare(mixer.selected_page, 1)
            verify(!page("hue"))
            const purple = findChild(page("saturation"), "band_purple")
            purple.value = 37
            compare(DevelopState.mixer_purple_saturation, 37)
            compare(DevelopState.mixer_purple_hue, 0)
            compare(DevelopState.mixer_purple_luminance, 0)
            choose(0)
            compare(findChild(page("hue"), "band_red").value, 40)
        }

        function test_same_choice_does_not_rebuild() {
            const before = page("hue")
            choose(0)
            verify(page("hue") === before)
        }

        function test_page_follows_pushed_values() {
            choose(2)
            DevelopState.mixer_blue_luminance = -25
            compare(findChild(page("luminance"), "band_blue").value, -25)
            DevelopState.mixer_blue_luminance = 0
        }

        function test_out_of_range_page_shows_nothing() {
            mixer.selected_page = 5
            verify(!page("hue") && !page("saturation") && !page("luminance"))
        }
    }
}
