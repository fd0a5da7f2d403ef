import QtQuick
import QtQuick.Shapes
import Vantrel.Globals
import Vantrel.Canvas

// The mask tool's marks over the photo: the selected shape's guide lines (white over a dark
// shadow line), the brush ring at the pointer with dots showing its hardness, or the shape's
// handles. Only the handles take input.
Item {
    id: overlay
    property bool large_handles: false
    property bool pointer_over: false
    property real pointer_x: 0
    property real pointer_y: 0
    // The brush is in use: its ring replaces the shape's handles.
    property bool brushing: false
    property bool handles_enabled: true

    // The brush of a brush mask erasing, or a mask's subtracting strokes being painted.
    readonly property color brush_colour: MasksState.erasing ? PlatformState.red_light
                                                             : Qt.rgba(1, 1, 1, 0xd0 / 255)

    component GuidePath: Shape {
        id: guide
        property color stroke: "white"
        property real stroke_width: 1
        ShapePath {
            fillColor: "transparent"
            strokeColor: guide.stroke
            strokeWidth: guide.stroke_width
            miterLimit: 4
            PathSvg { path: MasksState.guides }
        }
    }

    Loader {
        objectName: "guide_shadow_place"
        active: MasksState.guides !== ""
        sourceComponent: GuidePath {
            objectName: "guide_shadow"
            width: overlay.width
            height: overlay.height
            stroke: Qt.rgba(0, 0, 0, 0x80 / 255)
            stroke_width: 3
        }
    }
    Loader {
        objectName: "guide_line_place"
        active: MasksState.guides !== ""
        sourceComponent: GuidePath {
            objectName: "guide_line"
            width: overlay.width
            height: overlay.height
            stroke: Qt.rgba(1, 1, 1, 0xc0 / 255)
            stroke_width: 1
        }
    }

    Loader {
        objectName: "brush_ring_place"
        active: overlay.brushing && overlay.pointer_over
        sourceComponent: Rectangle {
            id: ring
            objectName: "brush_ring"
            readonly property real r: MasksState.brush_view_size
            readonly property var dots: OverlayRules.hardness_dots(r, MasksState.brush_hardness)
            x: overlay.pointer_x - r
            y: overlay.pointer_y - r
            width: 2 * r
            height: 2 * r
            radius: r
            color: "transparent"
            border.width: 1.5
            border.color: overlay.brush_colour

            Rectangle {
                x: 1.5
                y: 1.5
                width: Math.max(2 * ring.r - 3, 0)
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(0, 0, 0, 0x60 / 255)
            }

            Repeater {
                objectName: "hardness_dots"
                model: ring.dots.count
                Rectangle {
                    required property int index
                    readonly property var place: OverlayRules.hardness_dot(ring.r, ring.dots.radius, ring.dots.count, index)
                    x: place.x
                    y: place.y
                    width: 3
                    height: 3
                    radius: 1.5
                    color: overlay.brush_colour
                    border.width: 0.5
                    border.color: Qt.rgba(0, 0, 0, 0x80 / 255)
                }
            }
        }
    }

    Loader {
        objectName: "handle_layer_place"
        active: !overlay.brushing && overlay.handles_enabled
        sourceComponent: Item {
            width: overlay.width
            height: overlay.height
            Repeater {
                objectName: "mask_handles"
                model: MasksState.handles
                MaskHandle {
                    // The row model's own role, not modelData: modelData misses rows changed in place.
                    required property var model
                    readonly property var entry: model.value !== undefined ? model.value : model.modelData
                    handle_id: entry.id
                    centre_x: entry.x
                    centre_y: entry.y
                    large: overlay.large_handles
                }
            }
        }
    }
}
