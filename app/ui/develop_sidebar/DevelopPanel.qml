import QtQuick
import Vantrel.Globals
import Vantrel.Widgets
import Vantrel.Develop

// The scrolling column of adjustment sections. Outside mask mode it holds the eight section
// slots; in mask mode, the selected mask's adjustments or a hint. Switching mode rebuilds the
// column, so sections open with their panes closed and read their values from the globals.
// The wheel and the scroll bar always scroll it; a finger drags it only while the photo is not
// being worked on, and a mouse drag never does: it belongs to the sliders. The scroll area is
// 10 px wider than the panel, for the bar, and the column sits centred in it.
Item {
    id: panel

    property string notice: ""
    readonly property bool mask_mode: MasksState.tool_open
    readonly property bool mask_selected: MasksState.selected_layer >= 0
    readonly property alias flickable: flick
    readonly property alias scroll_bar: bar
    readonly property alias touch_drag: finger_drag

    // A child of the column: hidden while it holds nothing, so the column gives it no room and
    // no spacing (an emptied loader keeps its last height).
    component Slot: Loader {
        width: column.width
        visible: active
    }

    Flickable {
        id: flick
        objectName: "develop_scroll"
        width: panel.width + 10
        height: panel.height
        clip: true
        interactive: false
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            objectName: "develop_column"
            x: (flick.width - panel.width) / 2
            width: panel.width
            spacing: 12

            Slot {
                objectName: "mask_block_slot"
                active: panel.mask_mode && panel.mask_selected
                sourceComponent: Component { MaskAdjustmentsPanel {} }
            }
            Slot {
                objectName: "mask_hint"
                active: panel.mask_mode && !panel.mask_selected
                sourceComponent: Component { MaskAdjustmentsHint {} }
            }
            Slot {
                objectName: "light_slot"
                active: !panel.mask_mode
                sourceComponent: Component { LightSection {} }
            }
            Slot {
                objectName: "curve_slot"
                active: !panel.mask_mode
                sourceComponent: Component { CurveSection {} }
            }
            Slot {
                objectName: "color_slot"
                active: !panel.mask_mode
                sourceComponent: Component { ColorSection {} }
            }
            Slot {
                objectName: "color_shift_slot"
                active: !panel.mask_mode
                sourceComponent: Component { ColorShiftFrame {} }
            }
            Slot {
                objectName: "color_mixer_slot"
                active: !panel.mask_mode
                sourceComponent: Component { ColorMixerSection {} }
            }
            Slot {
                objectName: "detail_slot"
                active: !panel.mask_mode
                sourceComponent: Component { DetailSection {} }
            }
            Slot {
                objectName: "lens_slot"
                active: !panel.mask_mode
                sourceComponent: Component { LensSection {} }
            }
            Slot {
                objectName: "effects_slot"
                active: !panel.mask_mode
                sourceComponent: Component { EffectsSection {} }
            }
        }
    }

    function scroll_to(y) {
        flick.contentY = Math.min(Math.max(y, 0), Math.max(flick.contentHeight - flick.height, 0))
    }

    // The wheel scrolls whatever else goes on; presses pass through to the sections.
    MouseArea {
        objectName: "develop_wheel"
        width: flick.width
        height: flick.height
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            const step = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 120 * 48
            panel.scroll_to(flick.contentY - step)
        }
    }

    DragHandler {
        id: finger_drag
        objectName: "develop_touch_drag"
        target: null
        acceptedDevices: PointerDevice.TouchScreen
        enabled: !ViewportState.interacting
        property real start_y: 0
        onActiveChanged: if (active) start_y = flick.contentY
        onTranslationChanged: if (active) panel.scroll_to(start_y - translation.y)
    }

    OverlayScrollBar {
        id: bar
        objectName: "develop_scroll_bar"
        flickable: flick
        width: flick.width
        height: flick.height
    }
}
