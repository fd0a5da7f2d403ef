import QtQuick
import QtQuick.Window
import Vantrel.Globals
import Vantrel.Develop

// The develop controls in their states, for a screenshot under Xvfb. Test-only.
Window {
    id: window

    width: 640
    height: 460
    visible: true
    color: "#1a1a17"

    // The second shot: no subject masks, and no mask can be added.
    property bool subjects: true
    onSubjectsChanged: {
        MasksState.show_subject_masks = subjects
        MasksState.add_entry_enabled = subjects
    }

    Component.onCompleted: {
        DevelopState.exposure = 0.35
        MasksState.show_subject_masks = true
    }

    component Caption: Text {
        color: "#858277"
        font.family: "Inter"
        font.pixelSize: 11
    }

    Column {
        x: 20
        y: 16
        width: 284
        spacing: 12

        Caption { text: "Sliders" }
        AdjustmentSlider {
            objectName: "exposure"
            width: 284
            label: "Exposure"
            minimum: -3
            maximum: 3
            step: 0.05
            unit: "EV"
            Binding on value { value: DevelopState.exposure }
            onValueChanged: DevelopState.exposure = value
        }
        AdjustmentSlider {
            width: 284
            label: "Gamma"
            minimum: 0.5
            maximum: 2
            step: 0.05
            default_value: 1
            value: 1.4
        }
        AdjustmentSlider {
            width: 284
            label: "Temperature"
            minimum: -400
            maximum: -100
            step: 1
            decimals: 0
            default_value: -200
            value: -160
            value_text: "6250 K"
            marks: DevelopState.kelvin_marks
            track_brush: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#5a8cff" }
                GradientStop { position: 0.5; color: "#f2efe6" }
                GradientStop { position: 1; color: "#ffb84d" }
            }
        }
        AdjustmentSlider {
            width: 284
            label: "Clarity"
            minimum: -100
            maximum: 100
            step: 1
            decimals: 0
            value: -40
            enabled: false
        }
        AdjustmentSlider {
            width: 284
            label: "Rotate"
            minimum: -45
            maximum: 45
            step: 0.1
            decimals: 1
            unit: "°"
            value: 5
            editing: true
        }
    }

    Column {
        x: 330
        y: 16
        width: 290
        spacing: 12

        Caption { text: window.subjects ? "Add-mask tiles with subject masks" : "Add-mask tiles, dimmed" }
        AddMaskTileRow { x: 6; width: 284 }
        Caption { text: "Brush modes and mask thumbnails" }
        Row {
            x: 6
            spacing: 8
            BrushModeButton { width: 138; height: 24; label: "+ Brush"; mode: 1 }
            BrushModeButton { width: 138; height: 24; label: "\u2212 Brush"; mode: 2 }
        }
        Row {
            x: 6
            spacing: 8
            MaskThumbnail { width: 36; height: 24 }
            MaskThumbnail {
                width: 36
                height: 24
                image: "data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='68' height='44'><rect width='68' height='44' fill='black'/><ellipse cx='34' cy='22' rx='22' ry='14' fill='white'/></svg>"
            }
            MaskThumbnail {
                width: 36
                height: 24
                image: "data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='100' height='20'><rect width='100' height='20' fill='%23c0c0c0'/></svg>"
            }
        }
    }
}
