import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// The EFFECTS section: clarity, dehaze, vignette, bloom and grain; the last three each with a
// details row that opens its finer sliders right below it.
DevelopSection {
    id: root

    SectionHead {
        objectName: "head"
        width: root.inner_width
        title: "EFFECTS"
        icon: "settings-2"
    }

    DevelopValueSlider {
        objectName: "clarity"
        key: "clarity"
        width: root.inner_width
        label: "Clarity"
        minimum: -100; maximum: 100; step: 1; decimals: 0
    }
    DevelopValueSlider {
        objectName: "dehaze"
        key: "dehaze"
        width: root.inner_width
        label: "Dehaze"
        minimum: -100; maximum: 100; step: 1; decimals: 0
    }

    DevelopValueSlider {
        objectName: "vignette_amount"
        key: "vignette_amount"
        width: root.inner_width
        label: "Vignette"
        minimum: -100; maximum: 100; step: 1; decimals: 0
    }
    DetailsToggle {
        id: vignette_row
        objectName: "vignette_details_row"
        width: root.inner_width
        label: "Vignette details"
    }
    DetailsSlot {
        objectName: "vignette_details"
        active: vignette_row.expanded
        width: root.inner_width
        sourceComponent: VignetteDetails {}
    }

    DevelopValueSlider {
        objectName: "bloom_amount"
        key: "bloom_amount"
        width: root.inner_width
        label: "Bloom"
        minimum: 0; maximum: 100; step: 1; decimals: 0; unit: "%"
    }
    DetailsToggle {
        id: bloom_row
        objectName: "bloom_details_row"
        width: root.inner_width
        label: "Bloom details"
    }
    DetailsSlot {
        objectName: "bloom_details"
        active: bloom_row.expanded
        width: root.inner_width
        sourceComponent: BloomDetails {}
    }

    DevelopValueSlider {
        objectName: "grain_amount"
        key: "grain_amount"
        width: root.inner_width
        label: "Grain"
        minimum: 0; maximum: 100; step: 1; decimals: 0; unit: "%"
    }
    DetailsToggle {
        id: grain_row
        objectName: "grain_details_row"
        width: root.inner_width
        label: "Grain details"
    }
    DetailsSlot {
        objectName: "grain_details"
        active: grain_row.expanded
        width: root.inner_width
        sourceComponent: GrainDetails {}
    }
}
