import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop
import Vantrel.Masks

// The floating brush settings: Paint / Erase, Size, Hardness, Flow and Clear while a mask takes
// the brush (the choice and Clear for brush masks only), Feather for a radial mask's own part.
// Its values all live in MasksState; the editor view places it and decides when it shows.
Item {
    id: bar
    objectName: "brush_bar"

    // Placement from the editor view.
    property real bar_width: 600
    // A radial mask is selected with its mask part.
    property bool feather_item: false
    // The Feather slider moved the feather (not the logic writing it back).
    signal feather_moved()

    readonly property bool brush_items: MasksState.brush_mode
    readonly property bool brush_mask_items: brush_items && MasksState.brush_tool_kind === 2
    readonly property real long_side: MasksState.photo_long_side
    readonly property bool has_items: brush_items || feather_item

    readonly property var present: [brush_mask_items, brush_items, brush_items, brush_items, brush_mask_items, feather_item]
    readonly property var places: [choice_place, size_place, hardness_place, flow_place, clear_place, feather_place]
    readonly property real clear_width: clear_place.item ? clear_place.item.implicitWidth : 0
    readonly property real clear_min: clear_place.item ? clear_place.item.min_width : 0
    // The narrowest the present items fit in, paddings and gaps included.
    readonly property real minimum_width: {
        const minima = [130, 110, 90, 90, clear_width, 160]
        let w = 0, n = 0
        for (let i = 0; i < minima.length; ++i) {
            if (!present[i]) continue
            w += minima[i]
            n += 1
        }
        return n > 0 ? w + 28 + 18 * (n - 1) : 0
    }
    readonly property var cells: WidgetRules.solve_box(
        [{ min: 130, preferred: 130, max: 130, visible: present[0] },
         { min: 110, preferred: 110, stretch: 1, visible: present[1] },
         { min: 90, preferred: 90, stretch: 1, visible: present[2] },
         { min: 90, preferred: 90, stretch: 1, visible: present[3] },
         { min: clear_min, preferred: clear_width, max: clear_width, visible: present[4] },
         { min: 160, preferred: 160, stretch: 1, visible: present[5] }],
        { padding_start: 14, padding_end: 14, spacing: 18 }, bar_width)
    readonly property real content_height: {
        let h = 0
        for (let i = 0; i < places.length; ++i) {
            if (present[i] && places[i].item)
                h = Math.max(h, i === 0 ? 28 : places[i].item.implicitHeight)
        }
        return h
    }
    readonly property real bar_height: content_height + 20

    width: bar_width
    height: bar_height
    implicitHeight: bar_height

    BoxShadow {
        width: bar.width
        height: bar.height
        colour: "#80000000"
        radius: PlatformState.corner_radius
        blur: 24
        offset_y: 6
    }

    Rectangle {
        objectName: "brush_bar_frame"
        width: bar.width
        height: bar.height
        radius: PlatformState.corner_radius
        color: Qt.rgba(0x17 / 255, 0x17 / 255, 0x15 / 255, 0.9)
        border.width: 1
        border.color: "#3a3a33"

        // Behind the items: clicks and wheel turns on the bar never reach the photo.
        MouseArea {
            objectName: "event_catcher"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    Loader {
        id: choice_place
        objectName: "choice_place"
        active: bar.present[0]
        x: bar.cells[0].position
        y: 10
        width: 130
        height: 28
        sourceComponent: BrushPaintEraseChoice {}
    }

    Loader {
        id: size_place
        objectName: "size_place"
        active: bar.present[1]
        x: bar.cells[1].position
        y: 10
        width: bar.cells[1].size
        height: bar.bar_height - 20
        sourceComponent: AdjustmentSlider {
            objectName: "size_slider"
            label: "Size"
            minimum: 2
            maximum: 250
            step: 0.01
            decimals: 0
            default_value: 40
            unit: MaskRules.brush_size_unit(bar.long_side)
            value_text: MaskRules.brush_size_note(value, bar.long_side)
            format_text: v => MaskRules.brush_size_number(v, bar.long_side)
            parse_text: t => MaskRules.brush_size_from_text(t, bar.long_side)
            Binding on value { value: MasksState.brush_size }
            onValueChanged: MasksState.brush_size = value
        }
    }

    Loader {
        id: hardness_place
        objectName: "hardness_place"
        active: bar.present[2]
        x: bar.cells[2].position
        y: 10
        width: bar.cells[2].size
        height: bar.bar_height - 20
        sourceComponent: AdjustmentSlider {
            objectName: "hardness_slider"
            label: "Hardness"
            minimum: 0
            maximum: 100
            step: 1
            decimals: 0
            default_value: 50
            unit: "%"
            Binding on value { value: MasksState.brush_hardness }
            onValueChanged: MasksState.brush_hardness = value
        }
    }

    Loader {
        id: flow_place
        objectName: "flow_place"
        active: bar.present[3]
        x: bar.cells[3].position
        y: 10
        width: bar.cells[3].size
        height: bar.bar_height - 20
        sourceComponent: AdjustmentSlider {
            objectName: "flow_slider"
            label: "Flow"
            minimum: 1
            maximum: 100
            step: 1
            decimals: 0
            default_value: 100
            unit: "%"
            Binding on value { value: MasksState.brush_flow }
            onValueChanged: MasksState.brush_flow = value
        }
    }

    Loader {
        id: clear_place
        objectName: "clear_place"
        active: bar.present[4]
        x: bar.cells[4].position
        y: 10
        width: bar.cells[4].size
        sourceComponent: Button {
            objectName: "clear_button"
            text: "Clear"
            onClicked: MasksState.clear_layer_paint()
        }
    }

    Loader {
        id: feather_place
        objectName: "feather_place"
        active: bar.present[5]
        x: bar.cells[5].position
        y: 10
        width: bar.cells[5].size
        height: bar.bar_height - 20
        sourceComponent: AdjustmentSlider {
            objectName: "feather_slider"
            label: "Feather"
            minimum: 0
            maximum: 100
            step: 1
            decimals: 0
            default_value: 50
            unit: "%"
            Binding on value { value: MasksState.feather }
            onValueChanged: {
                if (value !== MasksState.feather) {
                    MasksState.feather = value
                    bar.feather_moved()
                }
            }
        }
    }
}
