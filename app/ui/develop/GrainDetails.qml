import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// Size: live while there is any grain.
DetailsPanel {
    id: panel

    DevelopValueSlider {
        objectName: "grain_size"
        key: "grain_size"
        width: panel.slider_width
        enabled: SectionRules.effect_is_set(DevelopState.grain_amount)
        label: "Size"
        minimum: 0.5; maximum: 4; step: 0.1; decimals: 1; unit: "px"; default_value: 1.5
    }
}
