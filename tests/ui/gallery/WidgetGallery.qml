import QtQuick
import QtQuick.Window
import Vantrel.Globals
import Vantrel.Widgets

// Every widget of the kit in its states, for the screenshots of both palettes. Test-only.
Window {
    id: window

    property bool display_p3: false
    onDisplay_p3Changed: PlatformState.alternate_palette = display_p3

    width: 920
    height: 600
    visible: true
    color: "#10100e"

    Component.onCompleted: {
        UiClock.manual = true
        UiClock.advance(100)  // the spinners an eighth of a turn on
        // One published tooltip, as a hovered control would leave it.
        TooltipState.text = "Export the photo"
        TooltipState.shortcut = "Ctrl+E"
        TooltipState.x = 24
        TooltipState.y = 540  // near the bottom: the card flips above
        TooltipState.anchor_width = 120
        TooltipState.anchor_height = 32
        TooltipState.visible = true
    }

    component Caption: Text {
        color: "#858277"
        font.family: "Inter"
        font.pixelSize: 11
    }

    Rectangle {
        width: window.width
        height: 48
        color: "#141412"
        Caption {
            x: 16
            y: 16
            text: window.display_p3 ? "Display P3 palette" : "sRGB palette"
            color: "#eeece6"
            font.pixelSize: 14
        }
        Divider { y: 47; width: window.width }
    }

    Column {
        x: 24
        y: 68
        spacing: 14

        Caption { text: "Icons (#b6b3a8 default, tinted, 13/16/24 px), dividers" }
        Row {
            spacing: 10
            Repeater {
                model: ["x", "minus", "maximize-2", "chevron-left", "chevron-right", "star", "star-filled", "check",
                        "info", "undo-2", "redo-2", "history", "settings", "save", "layout-dashboard", "sun",
                        "arrow-down", "triangle-alert", "rotate-cw", "person-standing", "image", "brush",
                        "panel-top-dashed", "circle-dot-dashed", "folder-open"]
                Icon { required property string modelData; source: "qrc:/vantrel/icons/" + modelData + ".svg" }
            }
            ToolbarDivider { height: 16 }
            Icon { source: "qrc:/vantrel/icons/star-filled.svg"; color: "#ffd76a"; width: 13; height: 13 }
            Icon { source: "qrc:/vantrel/icons/check.svg"; color: "#8be08b" }
            Icon { source: "qrc:/vantrel/icons/sun.svg"; color: PlatformState.accent_hover; width: 24; height: 24 }
            Icon { source: "qrc:/vantrel/icons/x.svg"; color: "#99000000"; width: 24; height: 24 }
            Icon { width: 16; height: 16 }
        }
        Row {
            spacing: 10
            Repeater {
                model: ["caption-minimize", "caption-maximize", "caption-restore", "caption-close"]
                Icon { required property string modelData; source: "qrc:/vantrel/icons/" + modelData + ".svg"; width: 14; height: 14; color: "#eeece6" }
            }
            Image { source: "qrc:/vantrel/icons/logo.svg"; sourceSize.width: 168; sourceSize.height: 40; width: 84; height: 20.16; fillMode: Image.PreserveAspectFit }
        }
        Divider { width: 860 }

        Caption { text: "Buttons: normal, with icon, disabled, empty, danger, empty danger; accent normal, icon, busy, disabled, busy disabled, large, compact" }
        Row {
            spacing: 10
            Button { text: "Cancel" }
            Button { text: "Open a photo…"; icon: "qrc:/vantrel/icons/folder-open.svg" }
            Button { text: "Keep"; enabled: false; icon: "qrc:/vantrel/icons/check.svg" }
            Button { }
            DangerButton { text: "Stop and delete 3 photos" }
            DangerButton { }
        }
        Row {
            spacing: 10
            PrimaryButton { text: "Done" }
            PrimaryButton { text: "Export"; icon: "qrc:/vantrel/icons/save.svg" }
            PrimaryButton { text: "Exporting…"; icon: "qrc:/vantrel/icons/save.svg"; busy: true }
            PrimaryButton { text: "Import"; icon: "qrc:/vantrel/icons/arrow-down.svg"; enabled: false }
            PrimaryButton { text: "Waiting"; busy: true; enabled: false }
            PrimaryButton { text: "Large"; icon: "qrc:/vantrel/icons/image.svg"; large: true }
            PrimaryButton { text: "Compact"; large: true; compact: true; busy: true }
            PrimaryButton { }
        }

        Caption { text: "Spinners (default accent, 14 px dark, 32 px), stable labels, key caps" }
        Row {
            spacing: 16
            Spinner { }
            Spinner { width: 14; height: 14; color: "#eeece6" }
            Spinner { width: 32; height: 32; stroke_width: 3 }
            Row {
                StableLabel { text: "Library"; strong: true; height: 28; font_size: 14; font_weight: 500 }
                ToolbarDivider { height: 28 }
                StableLabel { text: "Develop"; height: 28; font_size: 14; font_weight: 500; color: "#b6b3a8" }
            }
            KeyCap { key: "Ctrl+Shift+E"; y: 4 }
            KeyCap { key: "J"; y: 4 }
            KeyCap { y: 4 }
        }

        Caption { text: "Segmented controls (current 1, with swatches; trailing texts; out of range; empty)" }
        Row {
            spacing: 16
            SegmentedControl {
                labels: ["RGB", "Red", "Green", "Blue"]
                swatches: ["#eeece6", "#ff5c6c", "#3ddc97", "#4cc9f0"]
                current_index: 1
            }
            SegmentedControl {
                labels: ["JPEG", "PNG", "TIFF"]
                trailing_texts: ["8-bit", "16-bit"]
                current_index: 0
            }
            SegmentedControl { labels: ["Fit", "Fill"]; current_index: 5 }
            SegmentedControl { labels: [] }
        }

        Caption { text: "Accents of PlatformState" }
        Row {
            spacing: 6
            Repeater {
                model: ["accent", "accent_hover", "accent_pressed", "accent_soft", "blue", "close_red", "red",
                        "red_light", "green", "signal_red", "signal_yellow", "signal_green", "orange"]
                Column {
                    required property string modelData
                    spacing: 2
                    Rectangle { width: 60; height: 22; radius: 4; color: PlatformState[parent.modelData] }
                    Caption { text: parent.modelData; font.pixelSize: 9 }
                }
            }
        }
    }

    // The anchor the published tooltip belongs to, and the card.
    Rectangle {
        x: TooltipState.x
        y: TooltipState.y
        width: TooltipState.anchor_width
        height: TooltipState.anchor_height
        color: "transparent"
        border.color: "#3a3a33"
        radius: 6
        Caption { anchors.centerIn: parent; text: "tooltip anchor" }
    }
    Loader {
        active: TooltipState.visible
        sourceComponent: TooltipCard { window_width: window.width; window_height: window.height }
    }
}
