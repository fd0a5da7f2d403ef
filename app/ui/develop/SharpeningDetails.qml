import QtQuick
import Vantrel.Globals

// Radius, Detail and Masking: live only while sharpening is on.
DetailsPanel {
    id: panel

    readonly property bool live: DevelopState.sharpen_amount > 0

    DevelopValueSlider {
        objectName: "sharpen_radius"
        key: "sharpen_radius"
        width: panel.slider_width
        enabled: panel.live
        label: "Radius"
        minimum: 0.5; maximum: 3; step: 0.1; decimals: 1; unit: "px"; default_value: 1
    }
    DevelopValueSlider {
        objectName: "sharpen_detail"
        key: "sharpen_detail"
        width: panel.slider_width
        enabled: panel.live
        label: "Detail"
        minimum: 0; maximum: 100; step: 1; decimals: 0; default_value: 25
    }
    DevelopValueSlider {
        objectName: "sharpen_masking"
        key: "sharpen_masking"
        width: panel.slider_width
        enabled: panel.live
        label: "Masking"
        minimum: 0; maximum: 100; step: 1; decimals: 0; default_value: DevelopState.sharpen_masking_reset
    }
}
