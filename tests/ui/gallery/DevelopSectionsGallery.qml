import QtQuick
import QtQuick.Window
import Vantrel.Globals
import Vantrel.Develop

// The LIGHT, COLOR, CURVE and COLOR MIXER sections side by side with sample values, for a
// screenshot under Xvfb. Test-only.
Window {
    id: window

    width: 1280
    height: 900
    visible: true
    color: "#161613"

    Component.onCompleted: {
        DevelopState.exposure = 0.5
        DevelopState.contrast = 18
        DevelopState.gamma = 1.25
        DevelopState.has_as_shot = true
        DevelopState.temperature_base = -181.818
        DevelopState.temperature = -200
        DevelopState.white_balance_custom = true
        DevelopState.white_balance_entries.set_rows(["As shot", "Auto", "Custom", "-", "Daylight", "Cloudy",
                                                    "Shade", "Tungsten", "Fluorescent", "Flash"])
        DevelopState.white_balance_mode = 2
        DevelopState.saturation = 12
        DevelopState.mixer_red_hue = 30
        CurveState.channel = 0
        CurveState.paths.set_rows(["M 0 1000 C 300 800 600 150 1000 0", "M 0 1000 L 500 420 L 1000 0", "", ""])
        CurveState.points.set_rows([{ x: 0, y: 0 }, { x: 0.35, y: 0.3 }, { x: 0.7, y: 0.8 }, { x: 1, y: 1 }])
        CurveState.dragged_point = 2
        AutoAdjustState.pick_target = 2
        AutoAdjustState.picking = true
    }

    LightSection {
        objectName: "light"
        x: 10
        y: 10
        width: 300
        height: implicitHeight
    }
    ColorSection {
        objectName: "color"
        x: 330
        y: 10
        width: 300
        height: implicitHeight
    }
    CurveSection {
        objectName: "curve"
        x: 650
        y: 10
        width: 300
        height: implicitHeight
    }
    ColorMixerSection {
        objectName: "mixer"
        x: 970
        y: 10
        width: 300
        height: implicitHeight
    }
}
