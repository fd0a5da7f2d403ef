import QtQuick
import Vantrel.Develop
import Vantrel.Globals
import Vantrel.Widgets

// The selected mask's adjustments: its name, opacity, the ten local sliders and its colour shift,
// all kept in the masks global. Any change of the fifteen values is reported once per event-loop
// pass, after every write of that pass: selecting another mask writes the values one by one, and
// a report between two of those writes would copy a mix of both masks into the new one.
Item {
    id: root

    property bool report_pending: false

    function mark_changed() {
        if (report_pending) return
        report_pending = true
        Qt.callLater(root.report)
    }
    function report() {
        report_pending = false
        MasksState.adjustments_changed()
    }

    Connections {
        target: MasksState
        function onMask_opacityChanged() { root.mark_changed() }
        function onExposureChanged() { root.mark_changed() }
        function onHighlightsChanged() { root.mark_changed() }
        function onShadowsChanged() { root.mark_changed() }
        function onBrightnessChanged() { root.mark_changed() }
        function onContrastChanged() { root.mark_changed() }
        function onTemperatureChanged() { root.mark_changed() }
        function onTintChanged() { root.mark_changed() }
        function onSaturationChanged() { root.mark_changed() }
        function onVibranceChanged() { root.mark_changed() }
        function onClarityChanged() { root.mark_changed() }
        function onColor_shift_enabledChanged() { root.mark_changed() }
        function onHue_shiftChanged() { root.mark_changed() }
        function onHueChanged() { root.mark_changed() }
        function onColor_shift_rangeChanged() { root.mark_changed() }
    }

    FontMetrics {
        id: title_metrics
        font.family: "Inter"
        font.pixelSize: 11
        font.weight: 700
        font.letterSpacing: 1
    }

    readonly property string title: "MASK · " + MasksState.name
    readonly property real title_height: Math.ceil(title_metrics.height)
    readonly property var head_cells: [
        { min: 14, preferred: 14, max: 14 },
        { min: Math.ceil(title_metrics.advanceWidth(title)), preferred: Math.ceil(title_metrics.advanceWidth(title)) },
        { min: 0, preferred: 0, stretch: 1 }
    ]
    readonly property var head_places: WidgetRules.solve_box(head_cells, { spacing: 8 }, width - 8)
    readonly property real head_height: Math.max(14, title_height)
    readonly property var rows: [
        { min: head_height, preferred: head_height, max: head_height },
        { min: opacity_slider.implicitHeight, preferred: opacity_slider.implicitHeight, max: opacity_slider.implicitHeight },
        { min: local.implicitHeight, preferred: local.implicitHeight, max: local.implicitHeight },
        { min: picker.implicitHeight, preferred: picker.implicitHeight, max: picker.implicitHeight }
    ]
    readonly property var column: WidgetRules.solve_box(rows, { padding_start: 14, padding_end: 6, spacing: 14, alignment: "start" }, height)
    readonly property var column_hints: WidgetRules.box_hints(rows, { padding_start: 14, padding_end: 6, spacing: 14 })

    implicitWidth: Math.max(opacity_slider.implicitWidth, local.implicitWidth, picker.implicitWidth) + 8
    implicitHeight: column_hints.preferred

    Rectangle {
        objectName: "divider"
        width: root.width
        height: 1
        color: "#292924"
    }

    Item {
        objectName: "head"
        x: 4
        y: root.column[0].position
        width: root.width - 8
        height: root.column[0].size
        Icon {
            x: root.head_places[0].position
            y: (parent.height - 14) / 2
            width: 14
            height: 14
            source: "qrc:/vantrel/icons/settings-2.svg"
            color: "#858277"
        }
        Text {
            objectName: "title"
            textFormat: Text.PlainText
            x: root.head_places[1].position
            width: root.head_places[1].size
            height: parent.height
            text: root.title
            font: title_metrics.font
            color: "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
        }
    }

    AdjustmentSlider {
        id: opacity_slider
        objectName: "opacity"
        x: 4
        y: root.column[1].position
        width: root.width - 8
        label: "Opacity"
        minimum: 0
        maximum: 100
        step: 1
        decimals: 0
        unit: "%"
        default_value: 100
        Binding { target: opacity_slider; property: "value"; value: MasksState.mask_opacity }
        onValueChanged: MasksState.mask_opacity = value
    }

    LocalAdjustmentsPanel {
        id: local
        objectName: "local"
        x: 4
        y: root.column[2].position
        width: root.width - 8
        height: root.column[2].size
    }

    ColorShiftPicker {
        id: picker
        objectName: "picker"
        x: 4
        y: root.column[3].position
        width: root.width - 8
        height: root.column[3].size
        switch_label: "Color shift"
        pick_target: 1
        range_strip: MasksState.hue_ring
        result_strip: MasksState.shifted_hue_ring
        Binding on enabled { value: MasksState.color_shift_enabled }
        Binding on hue_center { value: MasksState.hue }
        Binding on hue_range { value: MasksState.color_shift_range }
        Binding on hue_shift { value: MasksState.hue_shift }
        onEnabledChanged: MasksState.color_shift_enabled = enabled
        onHue_centerChanged: MasksState.hue = hue_center
        onHue_rangeChanged: MasksState.color_shift_range = hue_range
        onHue_shiftChanged: MasksState.hue_shift = hue_shift
    }
}
