import QtQuick
import Vantrel.Develop
import Vantrel.Globals
import Vantrel.Widgets

// The selected mask's ten local adjustment sliders, each linked two-way to its value in the
// masks global (slider units; the editor scales). Every slider is as wide as the panel.
Item {
    id: root

    component LocalSlider: AdjustmentSlider {
        id: slider
        required property string key
        width: root.width
        minimum: -100
        maximum: 100
        step: 1
        decimals: 0
        default_value: 0
        // A Binding survives the slider's own writes; a plain one would be cut off by them.
        Binding { target: slider; property: "value"; value: MasksState[slider.key] }
        onValueChanged: if (MasksState[key] !== value) MasksState[key] = value
    }

    readonly property var sliders: [exposure, highlights, shadows, brightness, contrast, temperature,
                                    tint, saturation, vibrance, clarity]
    readonly property var cells: sliders.map(s => ({ min: s.implicitHeight, preferred: s.implicitHeight,
                                                     max: s.implicitHeight }))
    readonly property var places: WidgetRules.solve_box(cells, { spacing: 14 }, height)
    readonly property var hints: WidgetRules.box_hints(cells, { spacing: 14 })

    implicitWidth: Math.max(...sliders.map(s => s.implicitWidth))
    implicitHeight: hints.preferred

    Gradient {
        id: hue_wheel
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#eb8375" }
        GradientStop { position: 0.0833; color: "#e08f49" }
        GradientStop { position: 0.1667; color: "#c5a032" }
        GradientStop { position: 0.25; color: "#9cb04a" }
        GradientStop { position: 0.3333; color: "#65bb77" }
        GradientStop { position: 0.4167; color: "#0dbfa6" }
        GradientStop { position: 0.5; color: "#00bad0" }
        GradientStop { position: 0.5833; color: "#49afed" }
        GradientStop { position: 0.6667; color: "#83a0f6" }
        GradientStop { position: 0.75; color: "#b091ea" }
        GradientStop { position: 0.8333; color: "#d186cc" }
        GradientStop { position: 0.9167; color: "#e580a3" }
        GradientStop { position: 1; color: "#eb8375" }
    }
    Gradient {
        id: grey_fade
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(0x8a / 255, 0x8a / 255, 0x8a / 255, 1) }
        GradientStop { position: 1; color: Qt.rgba(0x8a / 255, 0x8a / 255, 0x8a / 255, 0) }
    }

    LocalSlider {
        id: exposure
        objectName: "exposure"
        key: "exposure"
        y: root.places[0].position
        label: "Exposure"
        minimum: -2
        maximum: 2
        step: 0.05
        decimals: 2
        unit: "EV"
    }
    LocalSlider { id: highlights; objectName: "highlights"; key: "highlights"; y: root.places[1].position; label: "Highlights" }
    LocalSlider { id: shadows; objectName: "shadows"; key: "shadows"; y: root.places[2].position; label: "Shadows" }
    LocalSlider { id: brightness; objectName: "brightness"; key: "brightness"; y: root.places[3].position; label: "Brightness" }
    LocalSlider { id: contrast; objectName: "contrast"; key: "contrast"; y: root.places[4].position; label: "Contrast" }
    LocalSlider {
        id: temperature
        objectName: "temperature"
        key: "temperature"
        y: root.places[5].position
        label: "Temperature"
        track_brush: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#4a84e0" }
            GradientStop { position: 0.5; color: "#b9c3cc" }
            GradientStop { position: 1; color: "#e8b23c" }
        }
    }
    LocalSlider {
        id: tint
        objectName: "tint"
        key: "tint"
        y: root.places[6].position
        label: "Tint"
        track_brush: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#46b45a" }
            GradientStop { position: 0.5; color: "#c2c2c2" }
            GradientStop { position: 1; color: "#cf55c0" }
        }
    }
    LocalSlider {
        id: saturation; objectName: "saturation"; key: "saturation"; y: root.places[7].position
        label: "Saturation"; track_brush: hue_wheel; track_overlay: grey_fade
    }
    LocalSlider {
        id: vibrance; objectName: "vibrance"; key: "vibrance"; y: root.places[8].position
        label: "Vibrance"; track_brush: hue_wheel; track_overlay: grey_fade
    }
    LocalSlider { id: clarity; objectName: "clarity"; key: "clarity"; y: root.places[9].position; label: "Clarity" }
}
