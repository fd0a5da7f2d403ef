import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// The LIGHT section: six tone sliders linked both ways to DevelopState, and "Auto" in the head.
DevelopSection {
    id: root

    signal auto_clicked()
    onAuto_clicked: DevelopState.auto_tone()

    SectionHead {
        objectName: "head"
        width: root.inner_width
        title: "LIGHT"
        icon: "sun"
        LightSectionAutoButton {
            y: (parent.height - 20) / 2
            onClicked: root.auto_clicked()
        }
    }

    AdjustmentSlider {
        objectName: "exposure"
        width: root.inner_width
        label: "Exposure"
        minimum: -3; maximum: 3; step: 0.05; decimals: 2; unit: "EV"
        Binding on value { value: DevelopState.exposure }
        onValueChanged: DevelopState.exposure = value
    }
    AdjustmentSlider {
        objectName: "highlights"
        width: root.inner_width
        label: "Highlights"
        minimum: -100; maximum: 100; step: 1; decimals: 0
        Binding on value { value: DevelopState.highlights }
        onValueChanged: DevelopState.highlights = value
    }
    AdjustmentSlider {
        objectName: "shadows"
        width: root.inner_width
        label: "Shadows"
        minimum: -100; maximum: 100; step: 1; decimals: 0
        Binding on value { value: DevelopState.shadows }
        onValueChanged: DevelopState.shadows = value
    }
    AdjustmentSlider {
        objectName: "brightness"
        width: root.inner_width
        label: "Brightness"
        minimum: -100; maximum: 100; step: 1; decimals: 0
        Binding on value { value: DevelopState.brightness }
        onValueChanged: DevelopState.brightness = value
    }
    AdjustmentSlider {
        objectName: "contrast"
        width: root.inner_width
        label: "Contrast"
        minimum: -100; maximum: 100; step: 1; decimals: 0
        Binding on value { value: DevelopState.contrast }
        onValueChanged: DevelopState.contrast = value
    }
    AdjustmentSlider {
        objectName: "gamma"
        width: root.inner_width
        label: "Gamma"
        minimum: 0.5; maximum: 2; step: 0.05; decimals: 2; default_value: 1
        Binding on value { value: DevelopState.gamma }
        onValueChanged: DevelopState.gamma = value
    }
}
