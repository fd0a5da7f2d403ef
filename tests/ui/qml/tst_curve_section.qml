import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Develop

Item {
    id: test
    width: 400
    height: 600

    CurveSection {
        id: section
        width: 300
        height: implicitHeight
    }

    ToneCurveEditor {
        id: tiny
        x: 320
        y: 0
        width: 12
        height: 12
    }

    TestCase {
        name: "CurveSection"
        when: windowShown

        function editor() { return findChild(section, "tone_curve_editor") }
        function curve_calls() {
            return Calls.calls().filter(c => c.startsWith("CurveState") || c.startsWith("ViewportState"))
        }

        function init() {
            Calls.start_develop_sections()
            CurveState.channel = 0
            CurveState.paths.set_rows(["", "", "", ""])
            CurveState.points.set_rows([{ x: 0, y: 0 }, { x: 1, y: 1 }])
            CurveState.dragged_point = -1
            ViewportState.interacting = false
        }

        function test_sizes() {
            compare(editor().width, 292)
            compare(editor().height, 292)
            compare(findChild(section, "channels").width, 256)
            compare(findChild(section, "reset_button").width, 30)
            compare(findChild(section, "reset_button").height, 28)
        }

        function test_press_move_release() {
            const e = editor()
            // (6 + 0.25 × 280, 6 + 0.5 × 280): x 0.25, y 0.5.
            mousePress(e, 76, 146)
            verify(ViewportState.interacting)
            mouseMove(e, 90, 146)
            mouseRelease(e, 90, 146)
            verify(!ViewportState.interacting)
            compare(curve_calls(), ["CurveState.drag_point(0.25, 0, 0.5)", "CurveState.drag_point(0.3, 1, 0.5)",
                                    "ViewportState.interaction_ended()", "CurveState.drag_point(0.3, 2, 0.5)"])
        }

        function test_border_press_is_not_clamped() {
            mousePress(editor(), 1, 290)
            mouseRelease(editor(), 1, 290)
            const first = curve_calls()[0]
            verify(first.startsWith("CurveState.drag_point(-0.0178"), first)
        }

        function test_double_click_removes_before_release() {
            const e = editor()
            mouseDoubleClickSequence(e, 146, 146)
            const calls = curve_calls()
            const remove = calls.indexOf("CurveState.remove_point(0.5, 0.5)")
            verify(remove > 0, calls.join("; "))
            compare(calls[remove + 1], "ViewportState.interaction_ended()")
            compare(calls[remove + 2], "CurveState.drag_point(0.5, 2, 0.5)")
        }

        function test_right_press_sends_nothing_but_release_clears() {
            ViewportState.interacting = true
            mousePress(editor(), 146, 146, Qt.RightButton)
            compare(curve_calls(), [])
            mouseRelease(editor(), 146, 146, Qt.RightButton)
            verify(!ViewportState.interacting)
            compare(curve_calls(), ["ViewportState.interaction_ended()", "CurveState.drag_point(0.5, 2, 0.5)"])
        }

        function test_tiny_editor_sends_nothing() {
            mousePress(tiny, 6, 6)
            mouseRelease(tiny, 6, 6)
            compare(Calls.calls().filter(c => c.startsWith("CurveState")), [])
        }

        function test_points_and_active_point() {
            CurveState.points.set_rows([{ x: 0, y: 0 }, { x: 0.5, y: 0.25 }, { x: 1, y: 1 }])
            CurveState.dragged_point = 1
            const dots = findChild(editor(), "points")
            compare(dots.count, 3)
            const active = dots.itemAt(1)
            compare(active.width, 11)
            compare(active.x + 5.5, 140)
            compare(active.y + 5.5, 210)
            compare(dots.itemAt(0).width, 9)
        }

        function test_reset_enable_follows_the_shown_channel() {
            const touch = findChild(section, "reset_touch")
            verify(!section.reset_enabled)
            CurveState.paths.set_rows(["", "M 0 1000 L 500 300 L 1000 0", "", ""])
            verify(!section.reset_enabled)
            CurveState.channel = 1
            verify(section.reset_enabled)
            verify(touch.enabled)
            mouseClick(touch)
            compare(Calls.calls().filter(c => c.startsWith("CurveState.reset_curve")).length, 1)
            CurveState.channel = 7
            verify(!section.reset_enabled)
            // A row edited in place (same row count) counts at once.
            CurveState.channel = 1
            CurveState.paths.set_rows(["", "", "", ""])
            verify(!section.reset_enabled)
            CurveState.paths.set_rows(["", "M 0 1000 L 400 500 L 1000 0", "", ""])
            verify(section.reset_enabled)
            CurveState.paths.set_rows(["", "x"])
            CurveState.channel = 3
            verify(!section.reset_enabled)
        }

        function test_channel_pick_asks_and_waits_for_the_editor() {
            const channels = findChild(section, "channels")
            mouseClick(channels, channels.width * 5 / 8, 14)
            verify(Calls.calls().indexOf("CurveState.select_channel(2)") >= 0, Calls.calls().join("; "))
            compare(channels.current_index, 0)
            CurveState.channel = 2
            compare(channels.current_index, 2)
        }
    }
}
