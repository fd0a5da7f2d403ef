import QtQuick

// The custom title bar: its inputs and callbacks. The window gives it a row of exactly 48 px.
Item {
    property bool narrow: false
    property bool photo_editable: false
    property string photo_stem: ""
    property var photo_details: null
    property string engine_notice: ""
    property bool library_showing: false
    property bool use_menu_bar: false
    property bool use_system_frame: false
    property bool photo_ready: false
    property bool window_active: false
    property bool window_maximized: false

    signal export_()
    signal show_editor(bool on)
    signal close_window()
    signal start_window_drag()
    signal minimize_window()
    signal toggle_full_screen()
    signal toggle_maximized()

    implicitHeight: 48
}
