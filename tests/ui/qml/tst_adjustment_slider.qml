import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Develop

Item {
    id: test
    width: 460
    height: 400

    // Exposure bound two-way to the develop global, as a section binds it.
    AdjustmentSlider {
        id: exposure
        x: 10
        y: 10
        width: 214
        label: "Exposure"
        minimum: -3
        maximum: 3
        step: 0.05
        decimals: 2
        default_value: 0
        unit: "EV"
        Binding on value { value: DevelopState.exposure }
        onValueChanged: DevelopState.exposure = value
    }

    AdjustmentSlider {
        id: gamma
        x: 10
        y: 80
        width: 214
        label: "Gamma"
        minimum: 0.5
        maximum: 2
        step: 0.05
        default_value: 1
        value: 1
    }

    AdjustmentSlider {
        id: custom
        x: 10
        y: 150
        width: 214
        label: "Temperature"
        minimum: -400
        maximum: -100
        step: 1
        decimals: 0
        default_value: -200
        value: -200
        marks: DevelopState.kelvin_marks
        track_brush: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#4c7fff" }
            GradientStop { position: 1; color: "#ffb84d" }
        }
    }

    AdjustmentSlider {
        id: narrow
        x: 10
        y: 220
        width: 12
        minimum: 0
        maximum: 1
        value: 0.5
    }

    // A Temperature slider in kelvin, with the host conversions the colour section gives it.
    AdjustmentSlider {
        id: kelvin
        x: 240
        y: 10
        width: 214
        label: "Temperature"
        minimum: -500
        maximum: -100
        step: 0.1
        decimals: 0
        unit: "K"
        default_value: -200
        value: -200
        format_text: v => SectionRules.kelvin_number(v)
        parse_text: t => SectionRules.kelvin_value(t)
    }

    Component {
        id: slider_component
        AdjustmentSlider { width: 214; minimum: -3; maximum: 3; step: 0.05; unit: "EV" }
    }

    TestCase {
        name: "AdjustmentSlider"
        when: windowShown

        readonly property real track_y: exposure.column.track_y

        function init() {
            Calls.start_develop_controls()
            exposure.enabled = true
            exposure.editing = false
            DevelopState.exposure = 0
            gamma.value = 1
            gamma.enabled = true
            custom.value = -200
            kelvin.value = -200
            ViewportState.interacting = false
            PlatformState.alternate_palette = false
            mouseMove(test, 390, 390)
            wait(200)  // double-click memory of the previous test
        }

        function cleanup() {
            TestProbe.set_default_locale("C")
        }

        function thumb(s) { return findChild(s, "thumb") }

        function press_track(s, x, button) {
            mousePress(s, x, track_y + 9, button === undefined ? Qt.LeftButton : button)
        }

        function test_press_jumps_and_drags_clamped() {
            press_track(exposure, 7)
            compare(DevelopState.exposure, -3)
            verify(ViewportState.interacting)
            mouseMove(exposure, 107, track_y + 9)
            compare(DevelopState.exposure, 0)
            mouseMove(exposure, 400, track_y + 9)
            compare(DevelopState.exposure, 3)
            mouseMove(exposure, -200, track_y + 9)
            compare(DevelopState.exposure, -3)
            mouseRelease(exposure, -200, track_y + 9)
            verify(!ViewportState.interacting)
            // The release and the end of the pressed state each end the drag.
            compare(Calls.calls(), ["ViewportState.interaction_ended()", "ViewportState.interaction_ended()"])
            // The global's own writes still reach the slider after its writes.
            DevelopState.exposure = 1.5
            compare(exposure.value, 1.5)
        }

        function test_thumb_grows_on_hover_and_press() {
            // The thumb eases back from the hover the previous test may have left.
            tryCompare(thumb(exposure), "width", 12)
            const fill = findChild(exposure, "fill").item
            compare(fill.color, Qt.color("#eeb04f"))
            mouseMove(exposure, 50, track_y + 9)
            tryCompare(thumb(exposure), "width", 14)
            compare(fill.color, Qt.color("#f5c26e"))
            tryCompare(findChild(exposure, "caption"), "color", Qt.color("#eeece6"))
            press_track(exposure, 50)
            tryCompare(thumb(exposure), "width", 16)
            mouseRelease(exposure, 50, track_y + 9)
            tryCompare(thumb(exposure), "width", 14)
            mouseMove(test, 390, 390)
            tryCompare(thumb(exposure), "width", 12)
        }

        function test_fill_runs_from_the_default() {
            DevelopState.exposure = 1.5
            const fill = findChild(exposure, "fill").item
            compare(fill.x, 107)
            compare(fill.width, 50)
            DevelopState.exposure = -3
            compare(fill.x, 7)
            compare(fill.width, 100)
        }

        function test_double_click_restores_the_default() {
            const marker = findChild(gamma, "default_marker")
            verify(marker.visible)
            fuzzyCompare(marker.x + 1, 7 + 200 / 3, 1e-6)
            gamma.value = 1.8
            mouseDoubleClickSequence(gamma, 200, track_y + 9)
            compare(gamma.value, 1)
            // With the default on an end the marker hides and the fill grows from the left end.
            const s = createTemporaryObject(slider_component, test, { y: 300, default_value: -3, value: 0 })
            verify(!findChild(s, "default_marker").visible)
            compare(findChild(s, "fill").item.x, 7)
        }

        function test_disabled_slider_ignores_the_pointer() {
            exposure.enabled = false
            DevelopState.exposure = 0.5
            compare(findChild(exposure, "face").opacity, 0.4)
            press_track(exposure, 7)
            mouseRelease(exposure, 7, track_y + 9)
            mouseDoubleClickSequence(exposure, 20, track_y + 9)
            compare(DevelopState.exposure, 0.5)
            verify(!ViewportState.interacting)
            mouseClick(findChild(exposure, "value_display").item)
            verify(!exposure.editing)
        }

        function test_right_press_moves_nothing_but_its_release_ends_the_drag() {
            ViewportState.interacting = true  // left over from elsewhere
            DevelopState.exposure = 0.5
            mouseMove(exposure, 7, track_y + 9)  // test events lose the hover of a press from afar
            press_track(exposure, 7, Qt.RightButton)
            compare(DevelopState.exposure, 0.5)
            verify(ViewportState.interacting)
            mouseMove(exposure, 150, track_y + 9)
            compare(DevelopState.exposure, 0.5)
            mouseRelease(exposure, 150, track_y + 9, Qt.RightButton)
            verify(!ViewportState.interacting)
            verify(Calls.calls().length >= 1)
            compare(Calls.calls()[0], "ViewportState.interaction_ended()")
        }

        function test_a_track_without_width_writes_nothing() {
            mousePress(narrow, 6, narrow.column.track_y + 9)
            mouseRelease(narrow, 6, narrow.column.track_y + 9)
            compare(narrow.value, 0.5)
            verify(isFinite(narrow.value))
        }

        function test_value_text() {
            const text = () => findChild(exposure, "value_display").item.text
            DevelopState.exposure = 0.35
            compare(text(), "+0.35 EV")
            tryCompare(findChild(exposure, "value_display").item, "color", Qt.color("#f5c26e"))
            DevelopState.exposure = 0
            compare(text(), "0.00 EV")
            DevelopState.exposure = -1
            compare(text(), "-1.00 EV")
            compare(findChild(gamma, "value_display").item.text, "1.00")
        }

        function test_editor_opens_focused_with_the_number_selected() {
            DevelopState.exposure = 0.35
            mouseClick(findChild(exposure, "value_display").item)
            verify(exposure.editing)
            const field = findChild(exposure, "field")
            verify(field.activeFocus)
            compare(field.text, "0.35")
            compare(field.selectedText, "0.35")
            compare(findChild(exposure, "unit").text, "EV")
            compare(findChild(exposure, "value_input").width, 76)
            keyClick(Qt.Key_Escape)
            verify(!exposure.editing)
            compare(DevelopState.exposure, 0.35)
        }

        function test_typed_values_commit_snapped_and_clamped() {
            const cases = [["1.234", 1.25], ["7", 3], ["word", 3], ["nan", 3], ["inf", 3]]
            for (const [typed, expected] of cases) {
                mouseClick(findChild(exposure, "value_display").item)
                keySequence("ctrl+a")
                for (const c of typed) keyClick(c)
                keyClick(Qt.Key_Return)
                verify(!exposure.editing, typed)
                fuzzyCompare(DevelopState.exposure, expected, 1e-6)
            }
        }

        function test_typed_values_through_a_host_conversion() {
            // Each typed text after the last: a number in kelvin snaps to the step, anything else
            // keeps the value.
            const cases = [["5500", -181.8], ["", -181.8], ["50OO", -181.8], ["1000", -500], ["warm", -500],
                           ["4000", -250]]
            for (const [typed, expected] of cases) {
                mouseClick(findChild(kelvin, "value_display").item)
                keySequence("ctrl+a")
                keyClick(Qt.Key_Delete)
                for (const c of typed) keyClick(c)
                keyClick(Qt.Key_Return)
                verify(!kelvin.editing, typed)
                fuzzyCompare(kelvin.value, expected, 1e-6)
            }
        }

        function test_open_field_follows_the_track_until_typed_in() {
            mouseClick(findChild(exposure, "value_display").item)
            const field = findChild(exposure, "field")
            press_track(exposure, 207)
            mouseRelease(exposure, 207, track_y + 9)
            compare(field.text, "3.00")
            verify(exposure.editing)
            field.forceActiveFocus()
            keySequence("ctrl+a")
            keyClick("1")
            press_track(exposure, 7)
            mouseRelease(exposure, 7, track_y + 9)
            compare(field.text, "1")
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(DevelopState.exposure, 1)
        }

        function test_focus_loss_commits_like_enter() {
            mouseClick(findChild(exposure, "value_display").item)
            keySequence("ctrl+a")
            keyClick("2")
            findChild(exposure, "field").focus = false
            test.forceActiveFocus()
            verify(!exposure.editing)
            compare(DevelopState.exposure, 2)
        }

        function test_german_locale_uses_the_comma() {
            TestProbe.set_default_locale("de_DE")
            const s = createTemporaryObject(slider_component, test, { x: 10, y: 300, value: 0.35 })
            compare(findChild(s, "value_display").item.text, "+0,35 EV")
            mouseClick(findChild(s, "value_display").item)
            compare(findChild(s, "field").text, "0,35")
            keySequence("ctrl+a")
            for (const c of "1,234") keyClick(c)
            keyClick(Qt.Key_Return)
            fuzzyCompare(s.value, 1.25, 1e-6)
            mouseClick(findChild(s, "value_display").item)
            keySequence("ctrl+a")
            for (const c of "2.5") keyClick(c)
            keyClick(Qt.Key_Return)
            fuzzyCompare(s.value, 1.25, 1e-6)
        }

        function test_scale_ticks_and_marks() {
            compare(findChild(exposure, "ticks").count, 7)
            compare(findChild(gamma, "ticks").count, 8)
            // Marks replace the ticks; only those inside the range show.
            compare(findChild(custom, "ticks").count, 0)
            const marks = findChild(custom, "marks")
            compare(marks.count, 9)
            let shown = 0
            for (let i = 0; i < marks.count; ++i) if (marks.itemAt(i).visible) ++shown
            compare(shown, 8)  // -333.333 … -100
        }

        function test_custom_track_draws_no_fill_and_borders_a_modified_thumb() {
            verify(!custom.plain_track)
            verify(findChild(custom, "fill").item === null)
            compare(findChild(custom, "track").height, 6)
            // The gradient paints: blue-ish at the left end of the track, amber-ish at the right.
            const shot = grabImage(custom)
            const y = custom.column.track_y + 9
            verify(Qt.color(shot.pixel(9, y)).b > 0.5, shot.pixel(9, y))
            verify(Qt.color(shot.pixel(custom.width - 9, y)).r > 0.5, shot.pixel(custom.width - 9, y))
            compare(thumb(custom).border.width, 0)
            custom.value = -150
            compare(thumb(custom).border.width, 2)
            compare(findChild(exposure, "track").height, 4)
        }
    }
}
