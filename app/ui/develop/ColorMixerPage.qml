import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// One page of the colour mixer: eight band sliders of one family (0 hue, 1 saturation,
// 2 luminance), each linked both ways to its DevelopState band property.
Column {
    id: root

    property int family: 0
    readonly property string family_name: ["hue", "saturation", "luminance"][family] ?? "hue"

    objectName: "mixer_page_" + family_name
    spacing: 14

    Repeater {
        objectName: "bands"
        model: SectionRules.mixer_bands()
        AdjustmentSlider {
            id: slider
            required property int index
            required property var modelData
            readonly property string property_name: "mixer_" + modelData.key + "_" + root.family_name
            readonly property var stops: SectionRules.band_stops(root.family, index)

            objectName: "band_" + modelData.key
            width: root.width
            label: modelData.label
            minimum: -100; maximum: 100; step: 1; decimals: 0
            track_brush: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: slider.stops[0].position; color: slider.stops[0].color }
                GradientStop { position: slider.stops[1].position; color: slider.stops[1].color }
                GradientStop { position: slider.stops[2].position; color: slider.stops[2].color }
            }
            Binding on value { value: DevelopState[slider.property_name] }
            onValueChanged: if (DevelopState[property_name] !== value) DevelopState[property_name] = value
        }
    }
}
