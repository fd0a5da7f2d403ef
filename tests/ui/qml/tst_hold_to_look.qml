import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The show-the-original key: a tap switches, a hold shows the other state while the key is down.
// The hold timer is the real 300 ms one; the test waits for it. The editor (Calls) writes the
// switch back as it would.
TestCase {
    name: "HoldToLook"

    Component { id: window_component; MainWindow {} }

    property var w: null

    function init() {
        wait(0)  // the last test's window is gone before the globals change under it
        EditorState.show_original = false
        CropState.tool_open = false
        w = createTemporaryObject(window_component, null)
        Calls.start(w)
        w.show()
        w.requestActivate()
        tryVerify(() => w.active && w.key_binding_scope.activeFocus)
        w.editor_showing = true
        w.photo_state = 3
        Calls.clear()
    }

    function cleanup() { w = null }

    function hold_ends_after_the_timer() {
        tryVerify(() => w.compare_held, 1000)
        verify(!w.compare_hold_timer.running)
    }

    function test_a_tap_switches_and_a_second_tap_switches_back() {
        keyClick(Qt.Key_Backslash)
        verify(EditorState.show_original)
        verify(!w.compare_key_down)
        verify(!w.compare_hold_timer.running)
        wait(400)
        verify(EditorState.show_original)
        keyClick(Qt.Key_Backslash)
        verify(!EditorState.show_original)
        compare(Calls.calls(), ["EditorState.set_show_original(1)", "EditorState.set_show_original(0)"])
    }

    function test_a_hold_shows_the_original_until_the_release() {
        keyPress(Qt.Key_Backslash)
        verify(EditorState.show_original)
        verify(w.compare_key_down)
        verify(w.compare_hold_timer.running)
        wait(1000)
        verify(w.compare_held)
        verify(EditorState.show_original)
        keyRelease(Qt.Key_Backslash)
        verify(!EditorState.show_original)
        verify(!w.compare_held && !w.compare_key_down)
        compare(Calls.calls(), ["EditorState.set_show_original(1)", "EditorState.set_show_original(0)"])
    }

    function test_the_release_of_another_key_ends_a_hold() {
        keyPress(Qt.Key_Backslash)
        hold_ends_after_the_timer()
        keyPress(Qt.Key_K)
        verify(EditorState.show_original)
        keyRelease(Qt.Key_K)
        verify(!EditorState.show_original)
        keyRelease(Qt.Key_Backslash)
        compare(Calls.calls(), ["EditorState.set_show_original(1)", "EditorState.set_show_original(0)"])
    }

    function test_the_keyboards_repeats_of_a_held_key_neither_end_nor_restart_it() {
        keyPress(Qt.Key_Backslash)
        hold_ends_after_the_timer()
        // X11 repeats a held key as pairs of release and press, all marked as repeats.
        for (let i = 0; i < 5; ++i) {
            Calls.send_key(w, Qt.Key_Backslash, false, true)
            Calls.send_key(w, Qt.Key_Backslash, true, true)
            wait(40)
        }
        verify(EditorState.show_original)
        verify(w.compare_held)
        keyRelease(Qt.Key_Backslash)
        verify(!EditorState.show_original)
        compare(Calls.calls(), ["EditorState.set_show_original(1)", "EditorState.set_show_original(0)"])
    }

    function test_a_repeated_press_after_another_keys_release_changes_nothing() {
        keyPress(Qt.Key_Backslash)
        hold_ends_after_the_timer()
        keyClick(Qt.Key_K)  // ends the hold while the key is still down
        verify(!EditorState.show_original)
        Calls.send_key(w, Qt.Key_Backslash, true, true)
        verify(!EditorState.show_original)
        verify(!w.compare_key_down)
        compare(Calls.calls(), ["EditorState.set_show_original(1)", "EditorState.set_show_original(0)"])
    }

    function test_a_short_press_is_a_tap_even_with_repeats() {
        keyPress(Qt.Key_Backslash)
        Calls.send_key(w, Qt.Key_Backslash, false, true)
        Calls.send_key(w, Qt.Key_Backslash, true, true)
        keyRelease(Qt.Key_Backslash)
        verify(EditorState.show_original)
        verify(!w.compare_hold_timer.running)
        compare(Calls.calls(), ["EditorState.set_show_original(1)"])
    }
}
