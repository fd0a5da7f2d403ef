import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// The DETAIL section: sharpening and the two noise reductions, each group with a details row
// that opens its finer sliders right below it.
DevelopSection {
    id: root

    SectionHead {
        objectName: "head"
        width: root.inner_width
        title: "DETAIL"
        icon: "circle-dot-dashed"
    }

    DevelopValueSlider {
        objectName: "sharpen_amount"
        key: "sharpen_amount"
        width: root.inner_width
        label: "Sharpening"
        minimum: 0; maximum: 150; step: 1; decimals: 0; default_value: DevelopState.sharpen_amount_reset
    }
    DetailsToggle {
        id: sharpening_row
        objectName: "sharpening_details_row"
        width: root.inner_width
        label: "Sharpening details"
    }
    DetailsSlot {
        objectName: "sharpening_details"
        active: sharpening_row.expanded
        width: root.inner_width
        sourceComponent: SharpeningDetails {}
    }

    DevelopValueSlider {
        objectName: "noise_luminance"
        key: "noise_luminance"
        width: root.inner_width
        label: "Luminance NR"
        minimum: 0; maximum: 100; step: 1; decimals: 0
    }
    DevelopValueSlider {
        objectName: "noise_color"
        key: "noise_color"
        width: root.inner_width
        label: "Color NR"
        minimum: 0; maximum: 100; step: 1; decimals: 0; default_value: DevelopState.noise_color_reset
    }
    DetailsToggle {
        id: noise_row
        objectName: "noise_details_row"
        width: root.inner_width
        label: "Noise reduction details"
    }
    DetailsSlot {
        objectName: "noise_details"
        active: noise_row.expanded
        width: root.inner_width
        sourceComponent: NoiseReductionDetails {}
    }
}
