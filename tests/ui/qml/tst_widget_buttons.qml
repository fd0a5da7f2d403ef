import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Widgets

Item {
    id: test
    width: 500
    height: 300

    PrimaryButton { id: primary; x: 10; y: 10; text: "Export"; icon: "qrc:/vantrel/icons/save.svg" }
    PrimaryButton { id: bare; x: 10; y: 60 }
    Button { id: plain; x: 200; y: 10; text: "Cancel" }
    Button { id: plain_empty; x: 200; y: 60 }
    Spinner { id: spinner; x: 300; y: 100 }
    Icon { id: empty_icon; x: 300; y: 200 }
    Icon { id: tinted; x: 340; y: 200; width: 24; height: 24; source: "qrc:/vantrel/icons/minus.svg"; color: "#ff0000" }
    SignalSpy { id: primary_clicks; target: primary; signalName: "clicked" }
    SignalSpy { id: plain_clicks; target: plain; signalName: "clicked" }

    TestCase {
        name: "WidgetButtons"
        when: windowShown

        function init() {
            UiClock.manual = true
            primary.busy = false
            primary.enabled = true
            primary.large = false
            primary.compact = false
            plain.enabled = true
            PlatformState.alternate_palette = false
            primary_clicks.clear()
            plain_clicks.clear()
        }

        function spinner_of(button) { return findChild(button, "busy_spinner") }

        function icon_of(button) { return findChild(button, "button_icon") }

        function test_busy_swaps_icon_for_spinner_and_blocks_clicks() {
            verify(icon_of(primary).item !== null)
            verify(spinner_of(primary).item === null)
            mouseClick(primary)
            compare(primary_clicks.count, 1)

            primary.busy = true
            verify(icon_of(primary).item === null)
            const s = spinner_of(primary).item
            verify(s !== null)
            compare(s.width, 14)
            compare(s.color, Qt.color("#0a0a09"))
            compare(spinner_of(primary).x, 10)  // the icon's place: the left padding stays 10
            mouseClick(primary)
            compare(primary_clicks.count, 1)

            primary.busy = false
            verify(icon_of(primary).item !== null)
        }

        function test_disabled_buttons_never_click() {
            primary.enabled = false
            plain.enabled = false
            mouseClick(primary)
            mouseClick(plain)
            compare(primary_clicks.count, 0)
            compare(plain_clicks.count, 0)
            compare(icon_of(primary).item.color, Qt.color("#858277"))
            plain.enabled = true
            mouseClick(plain)
            compare(plain_clicks.count, 1)
        }

        function test_the_face_travels_onto_the_plate_while_pressed() {
            const face = findChild(plain, "face")
            mousePress(plain)
            tryCompare(face, "y", 3)
            compare(face.color, Qt.color("#2a2a25"))
            mouseRelease(plain)
            tryCompare(face, "y", 0)
            verify(plain_clicks.count === 1)

            plain.enabled = false
            mousePress(plain)
            wait(200)
            compare(findChild(plain, "face").y, 0)
            mouseRelease(plain)

            const accent = findChild(primary, "face")
            mousePress(primary)
            tryCompare(accent, "y", 3)
            tryCompare(accent, "color", Qt.color("#d6953a"))
            mouseRelease(primary)
            tryCompare(accent, "y", 0)
        }

        function test_sizes_per_variant() {
            compare(bare.implicitWidth, 24)
            compare(plain_empty.implicitWidth, 24)
            compare(bare.height, 32)
            bare.large = true
            compare(bare.implicitWidth, 34)
            compare(bare.height, 36)
            bare.compact = true
            compare(bare.height, 30)
            bare.large = false
            bare.compact = false
            primary.large = true
            compare(icon_of(primary).y, 10)
            compare(icon_of(primary).item.width, 16)
        }

        function test_display_p3_recolours_bound_accents_at_once() {
            compare(spinner.color, Qt.color("#eeb04f"))
            PlatformState.alternate_palette = true
            compare(spinner.color, Qt.color("#e5b360"))
            PlatformState.alternate_palette = false
            compare(spinner.color, Qt.color("#eeb04f"))
        }

        function test_spinner_turns_with_the_clock() {
            const start = UiClock.now
            const base = spinner.angle
            UiClock.advance(200)
            fuzzyCompare(spinner.angle, (base + 90) % 360, 1e-6)
            verify(UiClock.now === start + 200)
        }

        function test_icons() {
            compare(empty_icon.Accessible.role, Accessible.Graphic)
            compare(empty_icon.Accessible.name, "")
            compare(empty_icon.width, 16)
            compare(empty_icon.height, 16)
            verify(!empty_icon.loaded)
            verify(tinted.loaded)
            waitForRendering(tinted)
            const image = grabImage(tinted)
            // The minus glyph's stroke crosses the middle row in the tint.
            const px = image.pixel(12, 12)
            compare(px, Qt.color("#ff0000"))
            const corner = image.pixel(1, 1)
            verify(!Qt.colorEqual(corner, "#ff0000"))
        }
    }
}
