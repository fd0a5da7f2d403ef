import QtQuick
import Vantrel.Develop
import Vantrel.Globals
import Vantrel.Widgets

// The develop panel's COLOR SHIFT section: a head and the colour shift controls linked to the
// photo's colour shift in the develop global.
Item {
    id: root

    FontMetrics {
        id: title_metrics
        font.family: "Inter"
        font.pixelSize: 11
        font.weight: 700
        font.letterSpacing: 1
    }

    readonly property real title_width: Math.ceil(title_metrics.advanceWidth("COLOR SHIFT"))
    readonly property real head_height: Math.max(14, Math.ceil(title_metrics.height))
    readonly property var head_places: WidgetRules.solve_box([
        { min: 14, preferred: 14, max: 14 },
        { min: title_width, preferred: title_width },
        { min: 0, preferred: 0, stretch: 1 }
    ], { spacing: 8 }, width - 8)
    readonly property var rows: [
        { min: head_height, preferred: head_height, max: head_height },
        { min: picker.implicitHeight, preferred: picker.implicitHeight }
    ]
    readonly property var column: WidgetRules.solve_box(rows, { padding_start: 14, padding_end: 6, spacing: 14, alignment: "start" }, height)

    implicitWidth: Math.max(14 + 8 + title_width, picker.implicitWidth) + 8
    implicitHeight: WidgetRules.box_hints(rows, { padding_start: 14, padding_end: 6, spacing: 14 }).preferred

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
            source: "qrc:/vantrel/icons/pipette.svg"
            color: "#858277"
        }
        Text {
            objectName: "title"
            x: root.head_places[1].position
            width: root.head_places[1].size
            height: parent.height
            text: "COLOR SHIFT"
            font: title_metrics.font
            color: "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
        }
    }

    ColorShiftPicker {
        id: picker
        objectName: "picker"
        x: 4
        y: root.column[1].position
        width: root.width - 8
        height: root.column[1].size
        pick_target: 0
        range_strip: DevelopState.hue_strip
        result_strip: DevelopState.hue_shift_strip
        Binding on enabled { value: DevelopState.color_shift }
        Binding on hue_center { value: DevelopState.color_shift_center }
        Binding on hue_range { value: DevelopState.color_shift_range }
        Binding on hue_shift { value: DevelopState.hue_shift }
        onEnabledChanged: DevelopState.color_shift = enabled
        onHue_centerChanged: DevelopState.color_shift_center = hue_center
        onHue_rangeChanged: DevelopState.color_shift_range = hue_range
        onHue_shiftChanged: DevelopState.hue_shift = hue_shift
    }
}
