import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// The COLOR section: the white-balance row (mode face, list popup, picker) and six colour
// sliders. With an as-shot white the Temperature slider works in kelvin: its value is -1e6 / K.
DevelopSection {
    id: root

    readonly property bool picker_active: AutoAdjustState.picking && AutoAdjustState.pick_target === 2
    readonly property bool kelvin: DevelopState.has_as_shot
    // The popup this section opened last; it goes null once the popup is destroyed.
    property var popup: null

    function pick_white_balance() {
        const was_active = picker_active
        AutoAdjustState.pick_target = 2
        AutoAdjustState.picking = !was_active
    }

    function popup_closed(closed) { if (popup === closed) popup = null }

    function open_popup() {
        if (popup) popup.close()
        popup = null
        popup = popup_component.createObject(face, { face: face, section: root })
        popup.open()
    }

    Component {
        id: popup_component
        WhiteBalancePopup {}
    }

    Gradient {
        id: hue_wheel
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#eb8375" }
        GradientStop { position: 1 / 12; color: "#e08f49" }
        GradientStop { position: 2 / 12; color: "#c5a032" }
        GradientStop { position: 3 / 12; color: "#9cb04a" }
        GradientStop { position: 4 / 12; color: "#65bb77" }
        GradientStop { position: 5 / 12; color: "#0dbfa6" }
        GradientStop { position: 6 / 12; color: "#00bad0" }
        GradientStop { position: 7 / 12; color: "#49afed" }
        GradientStop { position: 8 / 12; color: "#83a0f6" }
        GradientStop { position: 9 / 12; color: "#b091ea" }
        GradientStop { position: 10 / 12; color: "#d186cc" }
        GradientStop { position: 11 / 12; color: "#e580a3" }
        GradientStop { position: 1; color: "#eb8375" }
    }
    Gradient {
        id: grey_fade
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#ff8a8a8a" }
        GradientStop { position: 1; color: "#008a8a8a" }
    }
    Gradient {
        id: dark_fade
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#00000000" }
        GradientStop { position: 1; color: "#b0000000" }
    }

    SectionHead {
        objectName: "head"
        width: root.inner_width
        title: "COLOR"
        icon: "palette"
    }

    Item {
        objectName: "white_balance_row"
        width: root.inner_width
        height: 30
        implicitWidth: wb_label.implicitWidth + 10 + face.implicitWidth + 10 + 30

        Text {
            id: wb_label
            objectName: "white_balance_label"
            height: 30
            text: "White balance"
            font.family: "Inter"
            font.pixelSize: 12
            color: "#b6b3a8"
            verticalAlignment: Text.AlignVCenter
        }
        WhiteBalanceDropdown {
            id: face
            x: wb_label.implicitWidth + 10
            width: parent.width - x - 10 - 30
            height: 30
            onOpen_requested: root.open_popup()
        }
        WhiteBalancePickerButton {
            x: parent.width - 30
            width: 30
            height: 30
            active: root.picker_active
            onClicked: root.pick_white_balance()
        }
    }

    AdjustmentSlider {
        objectName: "temperature"
        width: root.inner_width
        label: "Temperature"
        enabled: DevelopState.white_balance_custom
        minimum: root.kelvin ? -500 : -100
        maximum: root.kelvin ? -100 : 100
        step: root.kelvin ? 0.1 : 1
        decimals: 0
        unit: root.kelvin ? "K" : ""
        default_value: DevelopState.temperature_base
        marks: root.kelvin ? DevelopState.kelvin_marks : []
        value_text: root.kelvin ? SectionRules.kelvin_text(DevelopState.temperature) : ""
        format_text: root.kelvin ? (v => SectionRules.kelvin_number(v)) : null
        parse_text: root.kelvin ? (t => SectionRules.kelvin_value(t)) : null
        track_brush: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#4a84e0" }
            GradientStop { position: 0.5; color: "#b9c3cc" }
            GradientStop { position: 1; color: "#e8b23c" }
        }
        Binding on value { value: DevelopState.temperature }
        onValueChanged: DevelopState.temperature = value
    }
    AdjustmentSlider {
        objectName: "tint"
        width: root.inner_width
        label: "Tint"
        enabled: DevelopState.white_balance_custom
        minimum: -100; maximum: 100; step: 1; decimals: 0
        track_brush: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#46b45a" }
            GradientStop { position: 0.5; color: "#c2c2c2" }
            GradientStop { position: 1; color: "#cf55c0" }
        }
        Binding on value { value: DevelopState.tint }
        onValueChanged: DevelopState.tint = value
    }
    AdjustmentSlider {
        objectName: "saturation"
        width: root.inner_width
        label: "Saturation"
        minimum: -100; maximum: 100; step: 1; decimals: 0
        track_brush: hue_wheel
        track_overlay: grey_fade
        Binding on value { value: DevelopState.saturation }
        onValueChanged: DevelopState.saturation = value
    }
    AdjustmentSlider {
        objectName: "vibrance"
        width: root.inner_width
        label: "Vibrance"
        minimum: -100; maximum: 100; step: 1; decimals: 0
        track_brush: hue_wheel
        track_overlay: grey_fade
        Binding on value { value: DevelopState.vibrance }
        onValueChanged: DevelopState.vibrance = value
    }
    AdjustmentSlider {
        objectName: "color_depth"
        width: root.inner_width
        label: "Color depth"
        minimum: 0; maximum: 150; step: 1; decimals: 0; unit: "%"
        track_brush: hue_wheel
        track_overlay: dark_fade
        Binding on value { value: DevelopState.color_depth }
        onValueChanged: DevelopState.color_depth = value
    }
    AdjustmentSlider {
        objectName: "blue_depth"
        width: root.inner_width
        label: "Blue depth"
        minimum: 0; maximum: 150; step: 1; decimals: 0; unit: "%"
        track_brush: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#9cc0f2" }
            GradientStop { position: 1; color: "#1c3d94" }
        }
        Binding on value { value: DevelopState.blue_depth }
        onValueChanged: DevelopState.blue_depth = value
    }
}
