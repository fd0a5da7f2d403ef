import QtQuick
import Vantrel.Develop
import Vantrel.Globals
import Vantrel.Widgets

// One colour shift's controls: the on/off switch with the Pick button, the hue range strip and
// the Shift slider. The host links the four values two-way to its global; the picker keeps
// nothing of its own. While off, the strip and the slider are dimmed but stay live.
Item {
    id: root

    property bool enabled: false
    property string switch_label: "Enabled"
    property int pick_target: 0
    property real hue_center: 0
    property real hue_range: 0
    property real hue_shift: 45
    property var result_strip
    property var range_strip

    readonly property bool picking: AutoAdjustState.picking && AutoAdjustState.pick_target === pick_target

    function pick() {
        const step = DevelopRules.pick_step(AutoAdjustState.picking, AutoAdjustState.pick_target, pick_target)
        AutoAdjustState.pick_target = step.pick_target
        AutoAdjustState.picking = step.picking
        if (step.turn_on) root.enabled = true
    }

    FontMetrics {
        id: pick_metrics
        font.family: "Inter"
        font.pixelSize: 12
        font.weight: 500
    }

    readonly property real button_width: 10 + (pipette.loaded ? 16 + 7 : 0) + Math.ceil(pick_metrics.advanceWidth("Pick")) + 12
    readonly property var row_cells: [
        { min: shift_switch.min_width, preferred: shift_switch.implicitWidth, stretch: 1 },
        { min: 30, preferred: button_width, stretch: 0 }
    ]
    readonly property var row_places: WidgetRules.solve_box(row_cells, { spacing: 8 }, width)
    readonly property var column_cells: [
        { min: 30, preferred: 30, max: 30 },
        { min: strip.implicitHeight, preferred: strip.implicitHeight },
        { min: shift.implicitHeight, preferred: shift.implicitHeight, max: shift.implicitHeight }
    ]
    readonly property var column_places: WidgetRules.solve_box(column_cells, { spacing: 14 }, height)
    readonly property var column_hints: WidgetRules.box_hints(column_cells, { spacing: 14 })

    implicitWidth: Math.max(WidgetRules.box_hints(row_cells, { spacing: 8 }).preferred, strip.implicitWidth, shift.implicitWidth)
    implicitHeight: column_hints.preferred

    Item {
        objectName: "switch_row"
        width: root.width
        height: 30

        Switch {
            id: shift_switch
            objectName: "shift_switch"
            x: root.row_places[0].position
            y: 1
            width: root.row_places[0].size
            height: 28
            label: root.picking ? "Click a color in the image" : root.switch_label
            onToggled: root.enabled = checked
        }

        Rectangle {
            id: pick_button
            objectName: "pick_button"
            x: root.row_places[1].position
            width: root.row_places[1].size
            height: 30
            radius: 6
            border.width: 0
            readonly property bool lit: pick_touch.containsMouse || root.picking
            readonly property color ink: lit ? "#eeece6" : "#b6b3a8"
            color: pick_touch.pressed ? "#2a2a25" : lit ? "#22221e" : "transparent"
            Behavior on color { ColorAnimation { duration: PlatformState.duration_short } }

            Row {
                anchors.centerIn: parent
                spacing: 7
                Icon {
                    id: pipette
                    objectName: "pipette"
                    y: 7
                    width: 16
                    height: 16
                    visible: loaded
                    source: "qrc:/vantrel/icons/pipette.svg"
                    color: pick_button.ink
                }
                Text {
                    objectName: "pick_text"
                    height: 30
                    text: "Pick"
                    font: pick_metrics.font
                    color: pick_button.ink
                    verticalAlignment: Text.AlignVCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Pick"
                }
            }

            MouseArea {
                id: pick_touch
                objectName: "pick_touch"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.pick()
            }
            TooltipArea {
                width: parent.width
                height: 30
                has_hover: pick_touch.containsMouse
                pressed: pick_touch.pressed
                tooltip: ""
                shortcut: ""
            }
        }
    }

    Item {
        objectName: "strip_layer"
        y: root.column_places[1].position
        width: root.width
        height: root.column_places[1].size
        opacity: root.enabled ? 1 : 0.4

        HueRangeStrip {
            id: strip
            objectName: "strip"
            width: parent.width
            height: parent.height
            label: "Colors"
            value_text: DevelopRules.color_shift_text(root.hue_center, root.hue_range)
            range_strip: root.range_strip
            result_strip: root.result_strip
            onHueChanged: root.hue_center = hue
            onRangeChanged: root.hue_range = range
        }
    }

    Item {
        objectName: "shift_layer"
        y: root.column_places[2].position
        width: root.width
        height: root.column_places[2].size
        opacity: root.enabled ? 1 : 0.4

        AdjustmentSlider {
            id: shift
            objectName: "shift"
            width: parent.width
            label: "Shift"
            minimum: -180
            maximum: 180
            step: 1
            decimals: 0
            default_value: 0
            tick_step: 45
            unit: "°"
            onValueChanged: root.hue_shift = value
        }
    }

    // Bindings rather than plain ones: the controls write their own values, which would cut a
    // plain binding off from the host's.
    Binding { target: shift_switch; property: "checked"; value: root.enabled }
    Binding { target: strip; property: "hue"; value: root.hue_center }
    Binding { target: strip; property: "range"; value: root.hue_range }
    Binding { target: shift; property: "value"; value: root.hue_shift }
}
