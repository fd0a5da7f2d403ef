import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop

// The scrolling column of adjustment sections. Outside mask mode it holds the eight section
// slots; in mask mode, the selected mask's adjustments or a hint. Switching mode rebuilds the
// column, so sections open with their panes closed and read their values from the globals.
// Only the wheel and the scroll bar scroll it: a mouse drag belongs to the sliders.
Item {
    id: panel

    property string notice: ""
    readonly property bool mask_mode: MasksState.tool_open
    readonly property bool mask_selected: MasksState.selected_layer >= 0
    readonly property alias flickable: flick
    readonly property alias scroll_bar: bar

    clip: true

    Flickable {
        id: flick
        objectName: "develop_scroll"
        anchors.fill: parent
        interactive: false
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: flick.width
            spacing: 12

            Loader {
                objectName: "light_slot"
                active: !panel.mask_mode
                width: column.width
                sourceComponent: Component { LightSection {} }
            }
            Loader {
                objectName: "curve_slot"
                active: !panel.mask_mode
                width: column.width
                sourceComponent: Component { CurveSection {} }
            }
            Loader {
                objectName: "color_slot"
                active: !panel.mask_mode
                width: column.width
                sourceComponent: Component { ColorSection {} }
            }
            Loader {
                objectName: "color_shift_slot"
                active: !panel.mask_mode
                width: column.width
                sourceComponent: Component { ColorShiftFrame {} }
            }
            Loader {
                objectName: "color_mixer_slot"
                active: !panel.mask_mode
                width: column.width
                sourceComponent: Component { ColorMixerSection {} }
            }
            Loader {
                objectName: "detail_slot"
                active: !panel.mask_mode
                width: column.width
                sourceComponent: Component { DetailSection {} }
            }
            Loader {
                objectName: "lens_slot"
                active: !panel.mask_mode
                width: column.width
                sourceComponent: Component { LensSection {} }
            }
            Loader {
                objectName: "effects_slot"
                active: !panel.mask_mode
                width: column.width
                sourceComponent: Component { EffectsSection {} }
            }
            Loader {
                objectName: "mask_block_slot"
                active: panel.mask_mode && panel.mask_selected
                width: column.width
                sourceComponent: Component { MaskAdjustmentsPanel {} }
            }
            Loader {
                objectName: "mask_hint"
                active: panel.mask_mode && !panel.mask_selected
                width: column.width
                sourceComponent: Component {
                    Text {
                        objectName: "mask_hint_text"
                        topPadding: 8
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        color: "#858277"
                        font.pixelSize: PlatformState.size_small
                        text: MasksState.mask_count > 0 ? "Select a mask to adjust it."
                                                        : "Add a mask to adjust part of the photo."
                    }
                }
            }
        }
    }

    // The wheel scrolls unless the photo is being worked on; presses pass through to the sections.
    MouseArea {
        objectName: "develop_wheel"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            if (ViewportState.interacting) return
            const range = Math.max(flick.contentHeight - flick.height, 0)
            const step = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 120 * 48
            flick.contentY = Math.min(Math.max(flick.contentY - step, 0), range)
        }
    }

    OverlayScrollBar {
        id: bar
        objectName: "develop_scroll_bar"
        flickable: flick
        width: parent.width
        height: parent.height
    }
}
