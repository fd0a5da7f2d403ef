import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop
import Vantrel.DevelopSidebar
import Vantrel.Heal

// The spot removal tool's panel: the SPOT REMOVAL header with the spot count, the hint while the
// photo has no spot, Heal / Clone, the Size, Feather and Opacity sliders, the photo's spots, and
// Remove all / Done. Everything shown lives in HealState. A Heal / Clone pick and every change a
// slider shows (moved by the user or written by the editor) ask the editor to apply the settings
// to the selected spot, once per change and never while the value is being set.
Item {
    id: panel
    objectName: "spot_removal_panel"

    readonly property int spot_count: HealState.spots ? HealState.spots.count : 0
    readonly property string count_text: spot_count + " / " + HealState.max_spots
    readonly property string hint_text: "Click to remove a spot, drag to size it."

    readonly property var measures: ({
        title_width: title.implicitWidth,
        header_text_height: Math.max(title.implicitHeight, count_metrics.height),
        spot_count: spot_count,
        count_width: Math.ceil(count_metrics.advanceWidth),
        hint_text: hint_text,
        hint_font_size: 12,
        choice_width: { min: choice.min_width, preferred: choice.implicitWidth, max: Infinity, stretch: 0 },
        choice_height: 28,
        slider_width: { min: 0, preferred: size_slider.implicitWidth, max: Infinity, stretch: 0 },
        slider_height: size_slider.implicitHeight,
        list_height: spot_list.item ? spot_list.item.implicitHeight : 0,
        remove_width: { min: remove_all.min_width, preferred: remove_all.implicitWidth, max: Infinity, stretch: 1 },
        done_width: { min: done.min_width, preferred: done.implicitWidth, max: Infinity, stretch: 1 },
        remove_height: 32,
        done_height: done.implicitHeight
    })
    readonly property var layout: ToolPanelRules.spot_panel(measures, width, height)
    readonly property real content_width: layout.content_width
    // What the panel asks of the column: its width needs, and its height at a width (the hint
    // wraps).
    readonly property var width_hints: ToolPanelRules.spot_panel(measures, 0, 0).reported_width
    function height_hints(at_width) { return ToolPanelRules.spot_panel(measures, at_width, 0).reported_height }

    implicitWidth: width_hints.preferred

    TextMetrics {
        id: count_metrics
        font.family: "Inter"
        font.pixelSize: 11
        text: panel.count_text
    }

    Item {
        id: header_row
        objectName: "header_row"
        x: 4
        y: panel.layout.rows[0].position
        width: panel.content_width
        height: panel.layout.rows[0].size

        Icon {
            objectName: "header_icon"
            x: panel.layout.header[0].position
            y: (header_row.height - 14) / 2
            width: 14
            height: 14
            source: "qrc:/vantrel/icons/bandage.svg"
            color: "#858277"
            Accessible.role: Accessible.Graphic
        }
        Text {
            id: title
            objectName: "title"
            x: panel.layout.header[1].position
            width: panel.layout.header[1].size
            height: header_row.height
            text: "SPOT REMOVAL"
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: 700
            font.letterSpacing: 1
            color: "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            objectName: "spot_count_slot"
            active: panel.spot_count > 0
            x: panel.layout.header[3].position
            width: panel.layout.header[3].size
            height: header_row.height
            sourceComponent: Text {
                objectName: "spot_count"
                textFormat: Text.PlainText
                text: panel.count_text
                font.family: "Inter"
                font.pixelSize: 11
                color: "#858277"
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Loader {
        objectName: "hint_slot"
        active: panel.spot_count === 0
        x: 4
        y: panel.layout.rows[1].position
        width: panel.content_width
        height: panel.layout.rows[1].size
        sourceComponent: Text {
            objectName: "hint"
            textFormat: Text.PlainText
            text: panel.hint_text
            font.family: "Inter"
            font.pixelSize: 12
            color: "#858277"
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    SegmentedControl {
        id: choice
        objectName: "mode_choice"
        x: 4
        y: panel.layout.rows[2].position
        width: panel.content_width
        height: 28
        labels: ["Heal", "Clone"]
        Binding on current_index { value: HealState.mode }
        onSelected: index => {
            HealState.mode = index
            HealState.settings_changed()
        }
    }

    AdjustmentSlider {
        id: size_slider
        objectName: "size_slider"
        x: 4
        y: panel.layout.rows[3].position
        width: panel.content_width
        height: panel.layout.rows[3].size
        label: "Size"
        minimum: 0.2
        maximum: 10
        step: 0.1
        decimals: 1
        unit: "%"
        default_value: 1
        Binding on value { value: HealState.size }
        onValueChanged: if (HealState.size !== value) HealState.size = value
    }
    AdjustmentSlider {
        id: feather_slider
        objectName: "feather_slider"
        x: 4
        y: panel.layout.rows[4].position
        width: panel.content_width
        height: panel.layout.rows[4].size
        label: "Feather"
        minimum: 0
        maximum: 100
        step: 1
        decimals: 0
        default_value: 50
        Binding on value { value: HealState.feather }
        onValueChanged: if (HealState.feather !== value) HealState.feather = value
    }
    AdjustmentSlider {
        id: opacity_slider
        objectName: "opacity_slider"
        x: 4
        y: panel.layout.rows[5].position
        width: panel.content_width
        height: panel.layout.rows[5].size
        label: "Opacity"
        minimum: 0
        maximum: 100
        step: 1
        decimals: 0
        unit: "%"
        default_value: 100
        Binding on value { value: HealState.opacity }
        onValueChanged: if (HealState.opacity !== value) HealState.opacity = value
    }

    ValueWatcher {
        objectName: "size_watcher"
        value: size_slider.value
        onMoved: HealState.settings_changed()
    }
    ValueWatcher {
        objectName: "feather_watcher"
        value: feather_slider.value
        onMoved: HealState.settings_changed()
    }
    ValueWatcher {
        objectName: "opacity_watcher"
        value: opacity_slider.value
        onMoved: HealState.settings_changed()
    }

    Loader {
        id: spot_list
        objectName: "spot_list_slot"
        active: panel.spot_count > 0
        x: 4
        y: panel.layout.rows[6].position
        width: panel.content_width
        height: panel.layout.rows[6].size
        sourceComponent: SpotList { objectName: "spot_list" }
    }

    Item {
        id: button_row
        objectName: "button_row"
        x: 4
        y: panel.layout.rows[7].position
        width: panel.content_width
        height: panel.layout.rows[7].size

        Button {
            id: remove_all
            objectName: "remove_all_button"
            x: panel.layout.buttons[0].position
            width: panel.layout.buttons[0].size
            height: 32
            text: "Remove all"
            enabled: HealState.has_spots
            onClicked: HealState.clear_spots()
        }
        PrimaryButton {
            id: done
            objectName: "done_button"
            x: panel.layout.buttons[1].position
            width: panel.layout.buttons[1].size
            text: "Done"
            horizontal_stretch: 1
            onClicked: HealState.done()
        }
    }
}
