import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

// The key-binding scope on its own: the first enabled binding whose chord matches runs and takes
// the key; two enabled matches are a keymap fault that is logged; unmatched keys are taken only
// while a modal window is open; a binding that ignores repeats acts once per real press; a click
// outside a text field and Escape in it give the keys back to the scope.
// The test case sits inside a visible root: the test case item itself is invisible, and the
// toolkit delivers no press to an invisible item or anything inside it.
Item {
    id: test
    width: 200
    height: 200

    property int first_runs: 0
    property int second_runs: 0
    property int repeat_runs: 0
    property int passed_on: 0
    property int control_clicks: 0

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

            TextInput {
                id: field
                width: 100
                height: 30
            }
            MouseArea {
                id: control
                y: 40
                width: 100
                height: 30
                onClicked: test.control_clicks += 1
            }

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

    TestCase {
        name: "KeyBindingScope"
        when: windowShown

        function initTestCase() {
            Calls.start_keymap()
        }

        function init() {
            test.first_runs = test.second_runs = test.repeat_runs = test.passed_on = test.control_clicks = 0
            field.text = ""
            field.focus = false
            first.enabled = true
            second.enabled = false
            scope.modal_open = false
            scope.forceActiveFocus()
            TestProbe.clear_log()
        }

        function test_the_first_enabled_match_runs_and_takes_the_key() {
            keyClick(Qt.Key_R)
            compare(test.first_runs, 1)
            compare(test.second_runs, 0)
            compare(test.passed_on, 0)
            first.enabled = false
            second.enabled = true
            keyClick(Qt.Key_R)
            compare(test.first_runs, 1)
            compare(test.second_runs, 1)
            verify(!TestProbe.logged("vantrel::ui::window", "share the chord"))
        }

        function test_two_enabled_matches_run_the_first_and_are_logged() {
            second.enabled = true
            keyClick(Qt.Key_R)
            compare(test.first_runs, 1)
            compare(test.second_runs, 0)
            verify(TestProbe.logged("vantrel::ui::window", "2 enabled key bindings share the chord"))
        }

        function test_unmatched_keys_pass_on_unless_a_modal_window_is_open() {
            keyClick(Qt.Key_K)
            compare(test.passed_on, 1)
            keyClick(Qt.Key_R, Qt.ControlModifier)  // a chord with another modifier is no match
            compare(test.passed_on, 2)
            compare(test.first_runs, 0)
            scope.modal_open = true
            keyClick(Qt.Key_K)
            compare(test.passed_on, 2)
            first.enabled = false
            keyClick(Qt.Key_R)
            compare(test.passed_on, 2)
        }

        function test_a_binding_that_ignores_repeats_runs_once_per_press() {
            keyPress(Qt.Key_M)
            Calls.send_key(test.Window.window, Qt.Key_M, false, true)
            Calls.send_key(test.Window.window, Qt.Key_M, true, true)
            keyRelease(Qt.Key_M)
            compare(test.repeat_runs, 1)
            // Repeats of an ordinary binding run it again.
            keyPress(Qt.Key_R)
            Calls.send_key(test.Window.window, Qt.Key_R, true, true)
            keyRelease(Qt.Key_R)
            compare(test.first_runs, 2)
            compare(test.passed_on, 0)
        }

        // Ctrl or Meta, the brush's erase key, counts as held from its press to its release.
        function test_the_erase_key_is_held_from_press_to_release() {
            verify(!scope.erase_key_held)
            for (const key of [Qt.Key_Control, Qt.Key_Meta]) {
                keyPress(key)
                verify(scope.erase_key_held, key)
                keyRelease(key)
                verify(!scope.erase_key_held, key)
            }
            keyClick(Qt.Key_R)
            verify(!scope.erase_key_held)
        }

        function test_a_click_on_the_background_gives_the_keys_back() {
            mouseClick(field, 10, 10)
            verify(field.activeFocus)
            keyClick(Qt.Key_R)
            compare(field.text, "r")
            compare(test.first_runs, 0)
            // A control takes its click, and the keys come back from the field too, so that the
            // next shortcut doesn't type into it.
            mouseClick(control, 10, 10)
            compare(test.control_clicks, 1)
            verify(!field.activeFocus)
            verify(scope.activeFocus)
            keyClick(Qt.Key_R)
            compare(test.first_runs, 1)
            compare(field.text, "r")
            mouseClick(field, 10, 10)
            verify(field.activeFocus)
            mouseClick(scope, 150, 150)
            verify(scope.activeFocus)
            verify(!field.activeFocus)
            keyClick(Qt.Key_R)
            compare(test.first_runs, 2)
            compare(field.text, "r")
            // The field still takes the focus on a click, and Escape leaves it.
            mouseClick(field, 10, 10)
            verify(field.activeFocus)
            keyClick(Qt.Key_R)
            compare(field.text, "rr")
            compare(test.first_runs, 2)
            keyClick(Qt.Key_Escape)
            verify(!field.activeFocus)
            verify(scope.activeFocus)
            compare(field.text, "rr")
        }
    }
}
