import QtQuick

// The develop side panel: its inputs, and the preferred height of the open tool's options,
// which caps the panel while the crop or spot tool is open.
Item {
    property real tool_panel_height: 0
    property bool photo_editable: false
    property real panel_width: 0
    readonly property real tool_options_height: 0
}
