import QtQuick
import Vantrel.Globals
import Vantrel.DevelopSidebar
import Vantrel.Presets

// The develop view's control column: the crop panel while cropping, else the spot removal panel
// while that tool is open, else the tool tabs, the presets picker (not in mask mode) and the
// scrolling adjustment sections, which take the rest of the height. Each cell exists only while
// it is shown: opening a tool rebuilds the sections afterwards with their panes closed.
//
// A hosted panel reports its height through `height_hints(width)` ({min, preferred, max,
// stretch}) when its height depends on its width or it can grow, else it is held at its
// implicitHeight; across, through `width_hints` when it has them, else its implicitWidth is
// preferred with no upper bound.
Item {
    id: column

    property real tool_panel_height: 0
    property bool photo_editable: false
    property real panel_width: 0
    property bool tools_enabled: true
    // The notice shown over the adjustment sections; empty for none.
    property string panel_notice: ""
    // What the open tool's panel needs, with the column's padding: while a tool is open the
    // window keeps the develop box no taller, so the box ends with the panel.
    readonly property real tool_options_height: reported_height.preferred

    // The hosted panels.
    property Component crop_panel: Component { CropPanel {} }
    property Component spot_panel: Component { SpotRemovalPanel {} }
    property Component tools_bar: Component { ToolTabRow { tools_enabled: column.tools_enabled } }
    property Component presets_row: Component { PresetsPicker { active: column.tools_enabled } }
    property Component develop_panel: Component { DevelopPanel { notice: column.panel_notice } }

    readonly property bool tool_open: CropState.tool_open || HealState.tool_active
    // What the crop panel's lock button shows.
    readonly property url lock_icon: CropState.aspect_locked ? "qrc:/vantrel/icons/lock.svg"
                                                             : "qrc:/vantrel/icons/lock-open.svg"
    readonly property var present: DevelopColumnRules.present(CropState.tool_open, HealState.tool_active,
                                                              MasksState.tool_open)
    readonly property real inner_width: DevelopColumnRules.inner_width(width)
    readonly property var layout: DevelopColumnRules.layout(CropState.tool_open, HealState.tool_active,
                                                            MasksState.tool_open, cell_hints, width, height)
    // What the column reports depends on neither its width nor its height (a width-dependent
    // panel is asked at its own preferred width).
    readonly property var report: DevelopColumnRules.report(CropState.tool_open, HealState.tool_active,
                                                            MasksState.tool_open, own_hints)
    readonly property var reported_width: report.reported_width
    readonly property var reported_height: report.reported_height

    readonly property var cell_hints: {
        const spot = spot_slot.item
        return {
            crop_width: width_of(crop_slot.item),
            crop_height: height_of(crop_slot.item, inner_width),
            spot_width: width_of(spot),
            spot_height_at_inner: height_of(spot, inner_width),
            tools_width: width_of(tools_slot.item),
            tools_height: height_of(tools_slot.item, inner_width),
            presets_width: width_of(presets_slot.item),
            presets_preferred_height: presets_slot.item ? presets_slot.item.implicitHeight : 0
        }
    }
    readonly property var own_hints: {
        const preferred = item => height_of(item, width_of(item).preferred)
        return {
            crop_width: width_of(crop_slot.item),
            crop_height: preferred(crop_slot.item),
            spot_width: width_of(spot_slot.item),
            spot_height_at_preferred: preferred(spot_slot.item),
            tools_width: width_of(tools_slot.item),
            tools_height: preferred(tools_slot.item),
            presets_width: width_of(presets_slot.item),
            presets_preferred_height: presets_slot.item ? presets_slot.item.implicitHeight : 0
        }
    }

    implicitWidth: reported_width.preferred
    implicitHeight: reported_height.preferred

    function width_of(item) {
        if (!item) return { min: 0, preferred: 0, max: 0, stretch: 0 }
        if (item.width_hints !== undefined) return item.width_hints
        return { min: 0, preferred: item.implicitWidth, max: Infinity, stretch: 0 }
    }

    function height_of(item, at_width) {
        if (!item) return { min: 0, preferred: 0, max: 0, stretch: 0 }
        if (typeof item.height_hints === "function") return item.height_hints(at_width)
        return { min: item.implicitHeight, preferred: item.implicitHeight, max: item.implicitHeight, stretch: 0 }
    }

    component Cell: Loader {
        required property int cell
        readonly property var place: column.layout.cells[cell]
        active: column.present[cell]
        x: place.x
        y: place.y
        width: place.width
        height: place.height
    }

    Cell {
        id: crop_slot
        objectName: "crop_panel_slot"
        cell: 0
        sourceComponent: column.crop_panel
    }
    Cell {
        id: spot_slot
        objectName: "spot_panel_slot"
        cell: 1
        sourceComponent: column.spot_panel
    }
    Cell {
        id: tools_slot
        objectName: "tool_tab_row"
        cell: 2
        sourceComponent: column.tools_bar
    }
    Cell {
        id: presets_slot
        objectName: "presets_bar"
        cell: 3
        sourceComponent: column.presets_row
    }
    Cell {
        objectName: "develop_panel"
        cell: 4
        sourceComponent: column.develop_panel
    }
}
