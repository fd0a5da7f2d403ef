import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

TestCase {
    name: "Chrome"
    when: windowShown

    Component { id: window_component; MainWindow {} }

    function make_window() {
        const w = createTemporaryObject(window_component, null)
        verify(w !== null)
        TestProbe.install_refusing_chrome(w)
        return w
    }

    function cleanup() { TestProbe.clear_log() }

    function test_refused_drag_logs_and_releases_the_pointer_once() {
        const w = make_window()
        w.show()
        const before = TestProbe.pointer_releases()
        w.start_window_drag()
        compare(TestProbe.pointer_releases(), before)  // later, on another turn of the loop
        tryVerify(function() { return TestProbe.pointer_releases() === before + 1 })
        wait(50)
        compare(TestProbe.pointer_releases(), before + 1)
        verify(TestProbe.logged("vantrel::window::chrome", "Window drag failed: refused by the test"))
    }

    function test_refused_resize_logs_and_releases_the_pointer_once() {
        const w = make_window()
        w.show()
        const before = TestProbe.pointer_releases()
        w.start_resize(4)
        wait(50)
        compare(TestProbe.pointer_releases(), before + 1)
        verify(TestProbe.logged("vantrel::window::chrome", "Window resize failed: refused by the test"))
    }

    function test_a_move_the_platform_cant_request_logs_nothing_and_still_releases() {
        const w = createTemporaryObject(window_component, null)
        TestProbe.install_desktop_chrome(w)  // offscreen: not the desktop shell, no native window
        const before = TestProbe.pointer_releases()
        w.start_window_drag()
        w.start_resize(7)
        wait(50)
        compare(TestProbe.pointer_releases(), before + 2)
        compare(TestProbe.log_lines().length, 0)
    }

    function test_minimize_twice_stays_minimized() {
        const w = make_window()
        w.show()
        w.minimize_window()
        w.minimize_window()
        verify(w.visibility === Window.Minimized)
    }

    function test_two_toggles_restore_the_state() {
        const w = make_window()
        w.show()
        const start = w.visibility
        w.toggle_maximized()
        verify(w.visibility === Window.Maximized)
        w.toggle_maximized()
        compare(w.visibility, start)
        w.toggle_full_screen()
        verify(w.visibility === Window.FullScreen)
        w.toggle_full_screen()
        compare(w.visibility, start)
    }

    function test_close_hides_the_window() {
        const w = make_window()
        w.show()
        verify(w.visible)
        w.close_window()
        verify(!w.visible)
    }

    function test_window_event_hook_sets_radius_and_flags() {
        const w = make_window()
        w.show()
        TestProbe.install_window_event_hook(w)
        compare(KeymapState.window_radius, 10)
        w.toggle_maximized()
        tryCompare(KeymapState, "window_radius", 0)
        verify(w.window_maximized)
        w.toggle_maximized()
        tryCompare(KeymapState, "window_radius", 10)
        verify(!w.window_maximized)
        w.toggle_full_screen()
        tryCompare(KeymapState, "window_radius", 0)
        verify(w.window_full_screen)
        w.toggle_full_screen()
        // Back to the window's own frame before it goes: a state change still on its way would
        // reach a window torn down.
        tryCompare(KeymapState, "window_radius", 10)
        KeymapState.window_radius = 0
    }
}
