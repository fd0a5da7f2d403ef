import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The key-binding scope on its own: the first enabled binding whose chord matches runs and takes
// the key; two enabled matches are a keymap fault that is logged; unmatched keys are taken only
// while a modal window is open; a binding that ignores repeats acts once per real press.
TestCase {
    id: test
    name: "KeyBindingScope"
    when: windowShown
    width: 200
    height: 200

    property int first_runs: 0
    property int second_runs: 0
    property int repeat_runs: 0
    property int passed_on: 0

    Item {
        id: outer
        anchors.fill: parent
        // Keys the scope passed on, the modifiers pressed ahead of a chord left out.
        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Control && event.key !== Qt.Key_Shift && event.key !== Qt.Key_Alt) test.passed_on += 1
            event.accepted = true
        }

        KeyBindingScope {
            id: scope
            anchors.fill: parent
            focus: true

            KeyBinding {
                id: first
                keys: WindowState.keys_crop
                onActivated: test.first_runs += 1
            }
            KeyBinding {
                id: second
                keys: WindowState.keys_crop
                enabled: false
                onActivated: test.second_runs += 1
            }
            KeyBinding {
                id: once
                keys: WindowState.keys_masks
                auto_repeat: false
                onActivated: test.repeat_runs += 1
            }
        }
    }

    function initTestCase() {
        Calls.start_keymap()
    }

    function init() {
        first_runs = second_runs = repeat_runs = passed_on = 0
        first.enabled = true
        second.enabled = false
        scope.modal_open = false
        scope.forceActiveFocus()
        TestProbe.clear_log()
    }

    function test_the_first_enabled_match_runs_and_takes_the_key() {
        keyClick(Qt.Key_R)
        compare(first_runs, 1)
        compare(second_runs, 0)
        compare(passed_on, 0)
        first.enabled = false
        second.enabled = true
        keyClick(Qt.Key_R)
        compare(first_runs, 1)
        compare(second_runs, 1)
        verify(!TestProbe.logged("vantrel::ui::window", "share the chord"))
    }

    function test_two_enabled_matches_run_the_first_and_are_logged() {
        second.enabled = true
        keyClick(Qt.Key_R)
        compare(first_runs, 1)
        compare(second_runs, 0)
        verify(TestProbe.logged("vantrel::ui::window", "2 enabled key bindings share the chord"))
    }

    function test_unmatched_keys_pass_on_unless_a_modal_window_is_open() {
        keyClick(Qt.Key_K)
        compare(passed_on, 1)
        keyClick(Qt.Key_R, Qt.ControlModifier)  // a chord with another modifier is no match
        compare(passed_on, 2)
        compare(first_runs, 0)
        scope.modal_open = true
        keyClick(Qt.Key_K)
        compare(passed_on, 2)
        first.enabled = false
        keyClick(Qt.Key_R)
        compare(passed_on, 2)
    }

    function test_a_binding_that_ignores_repeats_runs_once_per_press() {
        keyPress(Qt.Key_M)
        Calls.send_key(test.Window.window, Qt.Key_M, false, true)
        Calls.send_key(test.Window.window, Qt.Key_M, true, true)
        keyRelease(Qt.Key_M)
        compare(repeat_runs, 1)
        // Repeats of an ordinary binding run it again.
        keyPress(Qt.Key_R)
        Calls.send_key(test.Window.window, Qt.Key_R, true, true)
        keyRelease(Qt.Key_R)
        compare(first_runs, 2)
        compare(passed_on, 0)
    }
}
