import QtQuick
import Vantrel.Globals
import Vantrel.Develop
import Vantrel.Export

// Where and how strongly the watermark is drawn: size, opacity and inset in percent (size and
// inset of the photo's short side) and the anchor on a 3 × 3 grid beside its label. It keeps no
// value of its own: the sliders and the grid show and write the settings members.
Item {
    id: root

    readonly property var stack: WatermarkRules.placement_stack(size_slider.implicitHeight, opacity_slider.implicitHeight,
                                                                inset_slider.implicitHeight, position_label.implicitHeight)

    implicitHeight: stack.height

    AdjustmentSlider {
        id: size_slider
        objectName: "size_slider"
        y: root.stack.ys[0]
        width: root.width
        height: implicitHeight
        label: "Size"
        unit: "%"
        minimum: 1
        maximum: 30
        step: 0.5
        decimals: 1
        default_value: 5
        Binding on value { value: SettingsState.watermark_size }
        onValueChanged: SettingsState.watermark_size = value
    }

    AdjustmentSlider {
        id: opacity_slider
        objectName: "opacity_slider"
        y: root.stack.ys[1]
        width: root.width
        height: implicitHeight
        label: "Opacity"
        unit: "%"
        minimum: 5
        maximum: 100
        step: 1
        decimals: 0
        default_value: 80
        Binding on value { value: SettingsState.watermark_opacity }
        onValueChanged: SettingsState.watermark_opacity = value
    }

    AdjustmentSlider {
        id: inset_slider
        objectName: "inset_slider"
        y: root.stack.ys[2]
        width: root.width
        height: implicitHeight
        label: "Inset"
        unit: "%"
        minimum: 0
        maximum: 15
        step: 0.5
        decimals: 1
        default_value: 3
        Binding on value { value: SettingsState.watermark_inset }
        onValueChanged: SettingsState.watermark_inset = value
    }

    Item {
        objectName: "position_row"
        y: root.stack.ys[3]
        width: root.width
        height: root.stack.row_height

        Rectangle {
            objectName: "anchor_grid"
            width: 80
            height: 80
            color: "#10100e"
            border.width: 1
            border.color: "#292924"
            radius: 6

            Repeater {
                model: 9
                AnchorCell {
                    required property int index
                    anchor_index: index
                }
            }
        }

        OptionLabel {
            id: position_label
            objectName: "position_label"
            x: 94
            y: (parent.height - implicitHeight) / 2
            width: Math.max(root.width - 94, 0)
            height: implicitHeight
            title: "Position"
            hint: "Or click the photo where it should go. Size and inset are of the photo's short side."
        }
    }
}
