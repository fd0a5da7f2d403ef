import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// Threshold and Radius: live while there is any bloom.
DetailsPanel {
    id: panel

    readonly property bool live: SectionRules.effect_is_set(DevelopState.bloom_amount)

    DevelopValueSlider {
        objectName: "bloom_threshold"
        key: "bloom_threshold"
        width: panel.slider_width
        enabled: panel.live
        label: "Threshold"
        minimum: 0; maximum: 100; step: 1; decimals: 0; unit: "%"; default_value: 75
    }
    DevelopValueSlider {
        objectName: "bloom_radius"
        key: "bloom_radius"
        width: panel.slider_width
        enabled: panel.live
        label: "Radius"
        minimum: 0; maximum: 100; step: 1; decimals: 0; unit: "%"; default_value: 40
    }
}
