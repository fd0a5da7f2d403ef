import QtQuick
import Vantrel.Globals
import Vantrel.Develop

// The JPEG quality, 50 to 100 in whole steps; a reset gives 95, the default quality.
AdjustmentSlider {
    label: "Quality"
    minimum: 50
    maximum: 100
    step: 1
    decimals: 0
    default_value: 95
    tick_step: 10
    Binding on value { value: SettingsState.export_jpeg_quality }
    onValueChanged: SettingsState.export_jpeg_quality = value
}
