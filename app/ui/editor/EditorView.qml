import QtQuick

// The develop canvas with its overlays: its inputs, the filmstrip switch and its callback.
Item {
    property real bottom_band_height: 0
    property bool photo_editable: false
    property string open_error: ""
    property string photo_name: ""
    property bool has_preview: false
    property bool folder_open: false
    property bool use_system_frame: false
    property bool photo_ready: false
    property real develop_panel_width: 0
    property int photo_state: 0
    // The filmstrip switch; the view's own button and the View menu each flip it.
    property bool show_filmstrip: true

    signal open_photo()
}
