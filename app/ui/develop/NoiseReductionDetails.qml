import QtQuick
import Vantrel.Globals

// Luminance detail and Color detail, each live only while its own noise reduction is on.
DetailsPanel {
    id: panel

    DevelopValueSlider {
        objectName: "noise_luminance_detail"
        key: "noise_luminance_detail"
        width: panel.slider_width
        enabled: DevelopState.noise_luminance > 0
        label: "Luminance detail"
        minimum: 0; maximum: 100; step: 1; decimals: 0; default_value: 50
    }
    DevelopValueSlider {
        objectName: "noise_color_detail"
        key: "noise_color_detail"
        width: panel.slider_width
        enabled: DevelopState.noise_color > 0
        label: "Color detail"
        minimum: 0; maximum: 100; step: 1; decimals: 0; default_value: 50
    }
}
