import QtQuick
import QtTest
import Vantrel.Globals

// The title bar's and menu bar's state-dependent colours as the window's bindings call them.
TestCase {
    name: "ChromeRules"

    function test_window_buttons_follow_activity_and_palette() {
        compare(ChromeRules.window_button_colour(0, true, false), Qt.color("#ff5f57"))
        compare(ChromeRules.window_button_colour(0, true, PlatformState.alternate_palette), Qt.color("#ff5f57"))
        PlatformState.alternate_palette = true
        compare(ChromeRules.window_button_colour(0, true, PlatformState.alternate_palette), Qt.color("#ec6a5e"))
        compare(ChromeRules.danger_colour(PlatformState.alternate_palette), Qt.color("#ec6770"))
        for (let button = 0; button < 3; ++button)
            compare(ChromeRules.window_button_colour(button, false, PlatformState.alternate_palette), Qt.color("#3a3a33"))
        PlatformState.alternate_palette = false
        compare(ChromeRules.danger_colour(PlatformState.alternate_palette), Qt.color("#ff5c6c"))
    }

    function test_menu_bar_and_rows() {
        compare(ChromeRules.menu_bar_colour(0, ColorSchemeState.scheme), Qt.color("#ffffff"))
        compare(ChromeRules.menu_bar_colour(3, 2), Qt.rgba(0, 0, 0, 0x99 / 255))
        compare(ChromeRules.menu_title_state(true, true), 1)
        compare(ChromeRules.menu_title_state(false, true), 2)
        compare(ChromeRules.button_row_minimum_width, 52)
        compare(ChromeRules.button_row_preferred_width([10, 12, 12]), 52)
    }

    function test_scheme_colours_and_double_click() {
        compare(ColorSchemeState.foreground, Qt.color("#ffffff"))
        compare(ColorSchemeState.inverse_foreground, Qt.color("#000000"))
        // The first click after start-up never completes a double click.
        verify(!DoubleClickState.is_double_click(1, 5, 5))
        verify(DoubleClickState.is_double_click(1, 6, 6))
        verify(!DoubleClickState.is_double_click(0, 6, 6))
    }
}
