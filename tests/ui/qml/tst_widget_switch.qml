import QtQuick
import QtTest
import Vantrel.Widgets
import Vantrel.Globals

Item {
    id: test
    width: 400
    height: 120

    property var seen: []

    Switch {
        id: labelled
        width: 300
        label: "Show clipping"
        onToggled: test.seen.push(checked)
    }
    Switch { id: empty; y: 40; width: 200 }
    SignalSpy { id: toggles; target: labelled; signalName: "toggled" }
    SignalSpy { id: empty_toggles; target: empty; signalName: "toggled" }

    TestCase {
        name: "WidgetSwitch"
        when: windowShown

        property int saved_duration: 0

        function initTestCase() {
            saved_duration = PlatformState.duration_short
            PlatformState.duration_short = 0
        }
        function cleanupTestCase() {
            PlatformState.duration_short = saved_duration
            PlatformState.alternate_palette = false
        }
        function init() {
            labelled.checked = false
            empty.checked = false
            PlatformState.alternate_palette = false
            toggles.clear()
            empty_toggles.clear()
            test.seen = []
        }

        function test_a_click_on_the_label_inverts_then_fires() {
            const label = findChild(labelled, "label")
            compare(label.x, 36)
            compare(label.width, 264)
            mouseClick(labelled, 200, 14)
            compare(labelled.checked, true)
            compare(toggles.count, 1)
            compare(test.seen, [true])
            mouseClick(labelled, 10, 14)
            compare(labelled.checked, false)
            compare(test.seen, [true, false])
        }

        function test_a_change_from_outside_fires_nothing() {
            labelled.checked = true
            labelled.checked = false
            compare(toggles.count, 0)
        }

        function test_an_empty_label_keeps_the_track_and_the_full_click_area() {
            compare(empty.implicitWidth, 36)
            compare(findChild(empty, "click_area").width, 200)
            mouseClick(empty, 190, 20)
            compare(empty.checked, true)
            compare(empty_toggles.count, 1)
        }

        function test_colours_follow_the_state_and_the_palette_flag() {
            const track = findChild(labelled, "track")
            const knob = findChild(labelled, "knob")
            compare(track.color, Qt.color("#3a3a33"))
            compare(knob.x, 2)
            labelled.checked = true
            compare(track.color, Qt.color("#eeb04f"))
            compare(knob.x, 14)
            PlatformState.alternate_palette = true
            compare(track.color, Qt.color("#e5b360"))
            compare(knob.color, Qt.color("#ffffff"))
            labelled.checked = false
            compare(track.color, Qt.color("#3a3a33"))
            compare(knob.x, 2)
        }
    }
}
