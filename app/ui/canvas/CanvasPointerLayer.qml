import QtQuick
import Vantrel.Globals
import Vantrel.Canvas

// Takes every pointer event over the photo and forwards it: pinch and wheel zoom, drags pan,
// double click or double tap zooms to a point and back, and the active tool gets its strokes.
// What each event does is decided by PointerRules.
Item {
    id: layer
    property bool tools_enabled: true
    property real layer_width: 0
    property real layer_height: 0
    width: layer_width
    height: layer_height

    readonly property var modes: ({
        picker: tools_enabled && AutoAdjustState.picking,
        heal: tools_enabled && HealState.tool_active,
        brush: tools_enabled && MasksState.brush_mode,
        mask: tools_enabled && MasksState.mask_selected,
        over_spot: HealState.highlighted_spot >= 0
    })
    readonly property bool has_area: PointerRules.has_area(layer_width, layer_height)
    property real last_scale: 1
    property real last_x: 0
    property real last_y: 0

    PinchHandler {
        objectName: "pinch"
        target: null
        enabled: layer.has_area
        onActiveChanged: if (active) layer.last_scale = 1
        onActiveScaleChanged: {
            if (!active) return
            EditorState.zoom(activeScale / layer.last_scale, centroid.position.x, centroid.position.y)
            layer.last_scale = activeScale
        }
    }

    MouseArea {
        id: touch
        objectName: "pointer_area"
        anchors.fill: parent
        enabled: layer.has_area
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        cursorShape: PointerRules.cursor(layer.modes, pressed)

        onPressed: mouse => {
            layer.last_x = mouse.x
            layer.last_y = mouse.y
            const from_touch = mouse.source !== Qt.MouseEventNotSynthesized
            const at = layer.mapToItem(null, mouse.x, mouse.y)
            const no_tool = !layer.modes.picker && !layer.modes.heal && !layer.modes.mask
            if (DoubleClickState.is_double_click(from_touch ? 1 : 0, at.x, at.y) && no_tool)
                EditorState.zoom_toggle_at(mouse.x, mouse.y)
            if (mouse.button !== Qt.LeftButton) return
            if (layer.modes.picker) EditorState.sample_at(mouse.x, mouse.y)
            else if (layer.modes.heal) HealState.add_spot(mouse.x, 0, mouse.y)
            else if (layer.modes.mask) MasksState.gesture(mouse.x, 0, mouse.y)
        }
        onReleased: mouse => {
            if (layer.modes.picker) {
                if (mouse.button === Qt.LeftButton) EditorState.pick_at(mouse.x, mouse.y)
            } else if (layer.modes.heal) {
                HealState.add_spot(mouse.x, 2, mouse.y)
            } else if (layer.modes.mask) {
                MasksState.gesture(mouse.x, 2, mouse.y)
            }
        }
        onPositionChanged: mouse => {
            if (layer.modes.picker && (containsMouse || pressed)) EditorState.sample_at(mouse.x, mouse.y)
            if (!pressed) return
            if (layer.modes.picker) {
            } else if (layer.modes.heal) {
                HealState.add_spot(mouse.x, 1, mouse.y)
            } else if (layer.modes.mask) {
                MasksState.gesture(mouse.x, 1, mouse.y)
            } else {
                EditorState.pan(mouse.x - layer.last_x, mouse.y - layer.last_y)
            }
            layer.last_x = mouse.x
            layer.last_y = mouse.y
        }
        onDoubleClicked: mouse => EditorState.zoom_toggle_at(mouse.x, mouse.y)
        onWheel: wheel => {
            wheel.accepted = true
            const turn = wheel.pixelDelta.x !== 0 || wheel.pixelDelta.y !== 0
            const action = PointerRules.wheel({
                dx: turn ? wheel.pixelDelta.x : wheel.angleDelta.x,
                dy: turn ? wheel.pixelDelta.y : wheel.angleDelta.y,
                control_or_meta: (wheel.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0,
                shift: (wheel.modifiers & Qt.ShiftModifier) !== 0,
                wheel_pans: turn,
                modes: layer.modes,
                pan: WindowState.pan_modifiers,
                brush_size: WindowState.brush_size_modifiers,
                brush_hardness: WindowState.brush_hardness_modifiers,
                size: MasksState.brush_size,
                hardness: MasksState.brush_hardness,
                layer_width: layer.layer_width,
                layer_height: layer.layer_height
            })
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
}
