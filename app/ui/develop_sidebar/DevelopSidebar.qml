import QtQuick
import Vantrel.Globals

// The develop side panel: the tool tabs, the presets bar and the scrolling adjustment sections,
// or only the open tool's panel while the crop or spot tool is open.
Item {
    id: sidebar

    property real tool_panel_height: 0
    property bool photo_editable: false
    property real panel_width: 0
    property bool tools_enabled: true
    // The notice shown over the adjustment sections; empty for none.
    property string panel_notice: ""
    readonly property real tool_options_height: 0

    readonly property bool crop_open: CropState.tool_open
    readonly property bool spot_open: HealState.tool_active && !CropState.tool_open
    readonly property bool tool_active: CropState.tool_open || HealState.tool_active
    readonly property bool masks_on: MasksState.tool_open

    readonly property real inner_width: Math.max(width - 24, 0)
    readonly property real presets_y: 12 + 30 + 12
    readonly property real panel_y: masks_on ? presets_y : presets_y + 30 + 12

    Loader {
        id: tabs
        objectName: "tool_tab_row"
        active: !sidebar.tool_active
        x: 12
        y: 12
        width: sidebar.inner_width
        height: 30
        sourceComponent: Component {
            ToolTabRow { tools_enabled: sidebar.tools_enabled }
        }
    }

    Loader {
        id: presets
        objectName: "presets_bar"
        active: !sidebar.tool_active && !sidebar.masks_on
        x: 12
        y: sidebar.presets_y
        width: sidebar.inner_width
        height: 30
        sourceComponent: Component {
            PresetsBarSlot { tools_enabled: sidebar.tools_enabled }
        }
    }

    Loader {
        id: panel
        objectName: "develop_panel"
        active: !sidebar.tool_active
        x: 12
        y: sidebar.panel_y
        width: sidebar.inner_width
        height: Math.max(sidebar.height - 12 - y, 0)
        sourceComponent: Component {
            DevelopPanel { notice: sidebar.panel_notice }
        }
    }
}
