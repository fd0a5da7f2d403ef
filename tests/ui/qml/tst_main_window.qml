import QtQuick
import QtTest
import Vantrel.Globals
import Vantrel.Window

TestCase {
    name: "MainWindow"

    Component { id: window_component; MainWindow {} }

    function make_window() {
        const w = createTemporaryObject(window_component, null)
        verify(w !== null)
        return w
    }

    function cleanup() { KeymapState.window_radius = 0 }

    function test_title_follows_the_photo_name() {
        const w = make_window()
        compare(w.title, "VANTReL")
        w.photo_name = "DSCF0042.RAF"
        compare(w.title, "DSCF0042.RAF \u2014 VANTReL")
        w.photo_name = "a \u2014 b.jpg  "
        compare(w.title, "a \u2014 b.jpg   \u2014 VANTReL")
        w.photo_name = ""
        compare(w.title, "VANTReL")
    }

    function test_root_start_values() {
        const w = make_window()
        compare(w.frame_rate_text, "Idle")
        verify(!w.frame_rate_active)
        verify(!w.use_menu_bar && !w.use_system_frame && !w.show_status_bar)
        compare(w.width, 1360)
        compare(w.height, 860)
    }

    function test_size_limits_and_frame_flag() {
        const w = make_window()
        compare(w.minimumWidth, 760)
        compare(w.minimumHeight, 480)
        verify(w.flags & Qt.FramelessWindowHint)
        w.use_system_frame = true
        compare(w.minimumWidth, 0)
        compare(w.minimumHeight, 0)
        verify(!(w.flags & Qt.FramelessWindowHint))
    }

    // The window's frame flag reaches the canvas as its taller list rows.
    function test_the_system_frame_makes_the_canvas_rows_tall() {
        const w = make_window()
        const view = findChild(w.contentItem, "editor_view")
        verify(!view.tall_rows)
        w.use_system_frame = true
        verify(view.tall_rows)
    }

    function test_rounded_background_only_with_a_radius() {
        const w = make_window()
        const slot = findChild(w.contentItem, "status_bar_slot")
        compare(w.color, Qt.color("#10100e"))
        verify(!slot.item)
        KeymapState.window_radius = 10
        verify(slot.item)
        // Without an alpha channel nothing can show through: the window stays opaque.
        compare(w.color, Qt.color("#10100e"))
        w.alpha_channel = true
        compare(w.color, Qt.color("transparent"))
        compare(slot.item.radius, 10)
        compare(slot.item.color, Qt.color("#10100e"))
    }

    function test_callbacks_without_handlers_do_nothing() {
        const w = make_window()
        w.start_window_drag()
        w.start_resize(4)
        w.minimize_window()
        w.toggle_maximized()
        w.toggle_full_screen()
        w.close_window()
        compare(w.visibility, Window.Hidden)
    }
}
