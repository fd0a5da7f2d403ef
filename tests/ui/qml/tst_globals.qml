import QtQuick
import QtTest
import Vantrel.Globals

TestCase {
    name: "Globals"

    function cleanup() { PlatformState.alternate_palette = false }

    function test_qml_sees_the_records_instances() {
        verify(TestProbe.is_record_global(PlatformState))
        verify(TestProbe.is_record_global(WindowState))
        verify(TestProbe.is_record_global(KeymapState))
    }

    function test_start_values() {
        compare(PlatformState.accent, Qt.color("#eeb04f"))
        compare(PlatformState.window_background, Qt.color("#10100e"))
        compare(PlatformState.text_primary, Qt.color("#eeece6"))
        compare(PlatformState.panel_background, Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0xed / 255))
        compare(PlatformState.animation_ms, 200)
        compare(PlatformState.corner_radius, 12)
        compare(KeymapState.window_radius, 0)
        compare(WindowState.primary_modifier_label, "Ctrl")
        compare(WindowState.key_separator, "+")
        compare(WindowState.shift_label, "Shift")
        verify(WindowState.toggle_select_modifiers.control && !WindowState.toggle_select_modifiers.shift)
        verify(WindowState.brush_hardness_modifiers.control && WindowState.brush_hardness_modifiers.shift)
        compare(WindowState.keys_settings.key, "")
    }

    function test_alternate_palette_switches_every_accent() {
        PlatformState.alternate_palette = true
        compare(PlatformState.accent, Qt.color("#e5b360"))
        compare(PlatformState.close_red, Qt.color("#d53230"))
        compare(PlatformState.window_background, Qt.color("#10100e"))
        PlatformState.alternate_palette = false
        compare(PlatformState.accent, Qt.color("#eeb04f"))
        compare(PlatformState.close_red, Qt.color("#e81123"))
    }

    SignalSpy { id: radius_spy; target: KeymapState; signalName: "window_radius_changed" }

    function test_writes_notify_only_on_change_and_nan_always() {
        radius_spy.clear()
        KeymapState.window_radius = 10
        KeymapState.window_radius = 10
        compare(radius_spy.count, 1)
        KeymapState.window_radius = NaN
        KeymapState.window_radius = NaN
        compare(radius_spy.count, 3)
        KeymapState.window_radius = 0
    }

    function test_shortcut_text() {
        compare(WindowState.shortcut_text(true, false, "click"), "Ctrl-click")
        compare(WindowState.shortcut_text(false, true, "click"), "Shift-click")
        compare(WindowState.shortcut_text(true, true, "scroll"), "Ctrl+Shift-scroll")
        compare(WindowState.shortcut_text(false, false, "scroll"), "scroll")
    }
}
