import QtQuick
import Vantrel.Globals

// The tool tabs at the top of the develop sidebar: Crop, Spot removal and Masks on the left,
// More (copy, paste, reset) on the right.
Item {
    id: row

    property bool tools_enabled: true
    readonly property bool spot_removal_lit: HealState.tool_active || HealState.has_spots
    readonly property alias settings_menu: settings_menu

    // Four tabs at least 30 px wide, 4 px apart; the gap before More takes what is left.
    readonly property var width_hints: ({
        min: 136,
        preferred: [crop_tab, spot_tab, masks_tab, more_tab].reduce((sum, t) => sum + Math.max(t.implicitWidth, 30), 0) + 16,
        max: Infinity,
        stretch: 1
    })
    implicitWidth: width_hints.preferred
    implicitHeight: 30

    ToolTab {
        id: crop_tab
        objectName: "crop_tab"
        x: 0
        width: 30
        icon: "qrc:/vantrel/icons/crop.svg"
        lit: CropState.crop_set
        tools_enabled: row.tools_enabled
        tooltip: WindowState.crop_shortcut.label
        shortcut: WindowState.crop_shortcut.keys
        onClicked: CropState.open_tool()
    }

    ToolTab {
        id: spot_tab
        objectName: "spot_removal_tab"
        x: crop_tab.x + crop_tab.width + 4
        width: 30
        icon: "qrc:/vantrel/icons/bandage.svg"
        lit: row.spot_removal_lit
        tools_enabled: row.tools_enabled
        tooltip: WindowState.spot_removal_shortcut.label
        shortcut: WindowState.spot_removal_shortcut.keys
        onClicked: HealState.open_tool()
    }

    ToolTab {
        id: masks_tab
        objectName: "masks_tab"
        x: spot_tab.x + spot_tab.width + 4
        width: implicitWidth
        icon: "qrc:/vantrel/icons/layers.svg"
        label: "Masks"
        lit: MasksState.tool_open
        tools_enabled: row.tools_enabled
        tooltip: WindowState.masks_shortcut.label
        shortcut: WindowState.masks_shortcut.keys
        // Opens the masks panel, or closes it while open (the M key does the same).
        onClicked: MasksState.open_tool()

        Loader {
            objectName: "mask_count_badge"
            active: MasksState.mask_count > 0
            sourceComponent: Component {
                MaskCountBadge {
                    tab_width: masks_tab.width
                    count: MasksState.mask_count
                }
            }
        }
    }

    ToolTab {
        id: more_tab
        objectName: "more_tab"
        x: Math.max(row.width - 30, masks_tab.x + masks_tab.width + 4)
        width: 30
        icon: "qrc:/vantrel/icons/ellipsis.svg"
        tools_enabled: row.tools_enabled
        tooltip: "Copy, paste or reset the settings"
        onClicked: settings_menu.show(more_tab.width / 2, 15 + 34)
    }

    SettingsMenu {
        id: settings_menu
        parent: more_tab
    }
}
