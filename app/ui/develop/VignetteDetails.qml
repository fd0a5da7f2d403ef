import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// Midpoint and Feather: live while there is any vignette, darkening or lightening.
DetailsPanel {
    id: panel

    readonly property bool live: SectionRules.effect_is_set(DevelopState.vignette_amount)

    DevelopValueSlider {
        objectName: "vignette_midpoint"
        key: "vignette_midpoint"
        width: panel.slider_width
        enabled: panel.live
        label: "Midpoint"
        minimum: 0; maximum: 100; step: 1; decimals: 0; unit: "%"; default_value: 50
    }
    DevelopValueSlider {
        objectName: "vignette_feather"
        key: "vignette_feather"
        width: panel.slider_width
        enabled: panel.live
        label: "Feather"
        minimum: 0; maximum: 100; step: 1; decimals: 0; unit: "%"; default_value: 50
    }
}
