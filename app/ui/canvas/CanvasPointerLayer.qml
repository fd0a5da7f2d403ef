import QtQuick
import Vantrel.Globals
import Vantrel.Canvas

// Takes every pointer event over the photo and forwards it: pinch and wheel zoom, drags pan,
// double click or double tap zooms to a point and back, the active tool gets its strokes and the
// wheel changes the brush while painting. Holds the tools' drawings over the photo. What each
// event does is decided by PointerRules and the PointerRouter.
Item {
    id: pointer_layer
    property bool tools_enabled: true
    property real layer_width: 0
    property real layer_height: 0
    // The canvas the photo is fitted to: the layer less the covered strips at its right and
    // bottom. Beside it (the develop panel's column, its margins, the filmstrip's band) a double
    // click or a wheel turn is no zoom or pan of the photo.
    property real canvas_width: layer_width
    property real canvas_height: layer_height
    // Touch-sized handles: the mask handles grow and the picker swatch keeps further away.
    property bool large_handles: false
    // The erase key is held: a brush mask's brush does the opposite of its Paint / Erase choice.
    property bool key_held: false
    width: layer_width
    height: layer_height

    readonly property bool picking: tools_enabled && AutoAdjustState.picking
    readonly property bool spot_tool: tools_enabled && HealState.tool_active
    readonly property bool painting: tools_enabled && MasksState.brush_mode
    readonly property bool mask_tool: tools_enabled && MasksState.mask_selected
    readonly property var modes: ({
        picker: picking, heal: spot_tool, brush: painting, mask: mask_tool,
        over_spot: HealState.selected_part !== 0
    })
    readonly property bool has_area: PointerRules.has_area(layer_width, layer_height)
    readonly property bool pointer_over: touch.containsMouse || touch.pressed
    property real last_scale: 1

    PointerRouter {
        id: router
        canvas_width: pointer_layer.canvas_width
        canvas_height: pointer_layer.canvas_height
    }

    // What the brush of a brush mask does now; the ring shows it through MasksState.erasing.
    Binding {
        target: MasksState
        property: "erase_gesture"
        value: MasksState.brush_erase !== pointer_layer.key_held
    }

    function run(steps) {
        for (const step of steps) {
            switch (step.call) {
            case "sample_at": EditorState.sample_at(step.x, step.y); break
            case "pick_at": EditorState.pick_at(step.x, step.y); break
            case "spot": HealState.add_spot(step.x, step.phase, step.y); break
            case "spot_hover": HealState.pointer_hover(step.x, step.y); break
            case "mask": MasksState.gesture(step.x, step.phase, step.y); break
            case "pan": EditorState.pan(step.x, step.y); break
            case "zoom_toggle": EditorState.zoom_toggle_at(step.x, step.y); break
            }
        }
    }

    PinchHandler {
        objectName: "pinch"
        target: null
        enabled: pointer_layer.has_area && !SettingsState.settings_open && !SettingsState.pinch_zoom_disabled
        onActiveChanged: if (active) pointer_layer.last_scale = 1
        onActiveScaleChanged: {
            if (!active) return
            EditorState.zoom(activeScale / pointer_layer.last_scale, centroid.position.x, centroid.position.y)
            pointer_layer.last_scale = activeScale
        }
    }

    MouseArea {
        id: touch
        objectName: "pointer_area"
        anchors.fill: parent
        enabled: pointer_layer.has_area
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        cursorShape: PointerRules.cursor(pointer_layer.modes, pressed)

        onPressed: mouse => {
            // Every press goes to the double-tap detector; only touch taps can make a pair.
            const from_touch = mouse.source !== Qt.MouseEventNotSynthesized
            const at = pointer_layer.mapToItem(null, mouse.x, mouse.y)
            const tap = DoubleClickState.is_double_click(from_touch ? 1 : 0, at.x, at.y)
            pointer_layer.run(router.press(pointer_layer.modes, mouse.button, mouse.x, mouse.y, tap))
        }
        onReleased: mouse => pointer_layer.run(router.release(pointer_layer.modes, mouse.button, mouse.x, mouse.y))
        onPositionChanged: mouse => pointer_layer.run(router.move(pointer_layer.modes, pressed, containsMouse, mouse.x, mouse.y))
        // Touch taps make their pair through the detector above (which respects the tools); the
        // double click Qt makes of them as well would zoom a second time.
        onDoubleClicked: mouse => {
            if (mouse.source === Qt.MouseEventNotSynthesized)
                pointer_layer.run(router.double_click(mouse.x, mouse.y))
        }
        onWheel: wheel => {
            wheel.accepted = true
            const turn = PointerRules.turn_of(wheel, EditorState.prefer_pan)
            const action = PointerRules.wheel(Object.assign(turn, {
                modes: pointer_layer.modes,
                pan: WindowState.pan_modifiers,
                brush_size: WindowState.brush_size_modifiers,
                brush_hardness: WindowState.brush_hardness_modifiers,
                size: MasksState.brush_size,
                hardness: MasksState.brush_hardness,
                layer_width: pointer_layer.layer_width,
                layer_height: pointer_layer.layer_height,
                x: wheel.x,
                y: wheel.y,
                canvas_width: pointer_layer.canvas_width,
                canvas_height: pointer_layer.canvas_height
            }))
            switch (action.kind) {
            case "pan": EditorState.pan(action.a, action.b); break
            case "zoom": EditorState.zoom(action.a, wheel.x, wheel.y); break
            case "brush_size": MasksState.brush_size = action.a; break
            case "brush_hardness": MasksState.brush_hardness = action.a; break
            case "heal_scale": HealState.scale_spot(action.a); break
            case "heal_softness": HealState.adjust_spot_softness(action.a); break
            }
        }
    }

    Loader {
        objectName: "spot_overlay_place"
        active: HealState.tool_active
        sourceComponent: SpotRemovalOverlay {
            width: pointer_layer.layer_width
            height: pointer_layer.layer_height
            hover: pointer_layer.spot_tool && touch.containsMouse && !touch.pressed
            pointer_x: touch.mouseX
            pointer_y: touch.mouseY
        }
    }

    MaskToolOverlay {
        objectName: "mask_overlay"
        width: pointer_layer.layer_width
        height: pointer_layer.layer_height
        large_handles: pointer_layer.large_handles
        pointer_over: pointer_layer.pointer_over
        pointer_x: touch.mouseX
        pointer_y: touch.mouseY
        brushing: pointer_layer.painting
        handles_enabled: pointer_layer.tools_enabled
    }

    Loader {
        objectName: "picker_swatch_place"
        active: pointer_layer.picking && EditorState.picked_color.a > 0 && pointer_layer.pointer_over
        sourceComponent: PickerSwatch {
            pointer_x: touch.mouseX
            pointer_y: touch.mouseY
            canvas_width: pointer_layer.layer_width
            large_handles: pointer_layer.large_handles
        }
    }
}
