import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The window's change observers and its hold timer: the editor hears of every change of the
// canvas area and the straighten angle, once per change and never on arming.
TestCase {
    name: "WindowObservers"

    Component { id: window_component; MainWindow {} }
    Component {
        id: observer_component
        Item {
            id: holder
            property real watched: 5
            property int moves: 0
            property alias observer: observer
            ChangeObserver {
                id: observer
                value: holder.watched
                onMoved: holder.moves += 1
            }
        }
    }

    property var w: null

    function init() {
        wait(0)  // the last test's window is gone before the globals change under it
        LibraryState.folder = ""
        LibraryState.grid_items.set_rows([])
        CropState.straighten = 0
        w = createTemporaryObject(window_component, null)
        Calls.start(w)
    }

    function cleanup() { w = null }

    function test_an_observer_arms_without_acting_and_reports_each_move_once() {
        const item = createTemporaryObject(observer_component, null)
        verify(item.observer.armed)
        compare(item.moves, 0)
        item.watched = 5
        compare(item.moves, 0)
        item.watched = 7
        compare(item.moves, 1)
        item.watched = NaN
        item.watched = NaN
        compare(item.moves, 3)
    }

    function test_the_develop_panel_width_reports_the_canvas_area() {
        w.photo_state = 2
        compare(w.develop_panel_width, 324)
        compare(Calls.calls(), ["EditorState.view_resized(" + w.content_width + ", " + w.body_height + ")"])
        Calls.clear()
        w.photo_state = 3  // the panel keeps its width
        compare(Calls.calls(), [])
    }

    function test_the_bottom_band_reports_the_canvas_area() {
        LibraryState.folder = "/photos"
        LibraryState.grid_items.set_rows([1, 2])
        w.editor_showing = true
        verify(w.bottom_band_height > 0)
        compare(Calls.calls(), ["EditorState.view_resized(" + w.content_width + ", " + w.body_height + ")"])
    }

    function test_a_wider_window_alone_reports_nothing() {
        w.width = 1200
        compare(w.content_width, 1200)
        compare(Calls.calls(), [])
    }

    function test_the_straighten_angle_goes_to_the_editor_once() {
        w.straighten_angle = 50
        compare(Calls.calls(), ["CropState.set_straighten(50)"])
        w.straighten_angle = 50
        compare(Calls.calls(), ["CropState.set_straighten(50)"])
        // The editor writing its clamped angle comes back through the link once more; its
        // handler ignores an angle it already has.
        CropState.straighten = 45
        compare(w.straighten_angle, 45)
        compare(Calls.calls(), ["CropState.set_straighten(50)", "CropState.set_straighten(45)"])
    }

    function test_the_hold_timer_follows_its_running_flag() {
        const timer = w.compare_hold_timer
        compare(timer.interval, 300)
        verify(!timer.running)
        // Stopped before its interval: no tick.
        timer.running = true
        wait(100)
        timer.running = false
        wait(400)
        verify(!w.compare_held)
        // Running again: the update rule run while it counts down leaves the countdown alone,
        // so the tick comes 300 ms after the start, not after the update.
        timer.running = true
        wait(200)
        w.update_hold_timer()
        timer.running = true
        verify(timer.running)
        wait(200)
        verify(w.compare_held)
        verify(!timer.running)
    }
}
