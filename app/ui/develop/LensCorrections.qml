import QtQuick

// The six manual lens corrections, −100 to 100 each, in the edit's own numbers. The same sliders
// fine-tune the camera's lens profile while it is on and correct on their own while it is off.
DetailsPanel {
    id: panel

    component Correction: DevelopValueSlider {
        width: panel.slider_width
        minimum: -100; maximum: 100; step: 1; decimals: 0
    }

    Correction { objectName: "lens_distortion"; key: "lens_distortion"; label: "Distortion" }
    Correction { objectName: "lens_red"; key: "lens_red"; label: "Red / cyan fringes" }
    Correction { objectName: "lens_blue"; key: "lens_blue"; label: "Blue / yellow fringes" }
    Correction { objectName: "lens_vignetting"; key: "lens_vignetting"; label: "Corner shading" }
    Correction { objectName: "perspective_vertical"; key: "perspective_vertical"; label: "Vertical perspective" }
    Correction { objectName: "perspective_horizontal"; key: "perspective_horizontal"; label: "Horizontal perspective" }
}
