import QtQuick
import Vantrel.Globals
import Vantrel.Canvas

// The crop box over the photo. While the crop tool is open: the canvas outside the box darkened,
// the box's frame with its guide lines, eight resize handles and the rotate knob above it; the
// box, the handles and the knob report their drags to CropState. While the tool is closed on a
// cropped photo only the outside is painted over with the canvas colour. The logic moves the box.
Item {
    id: overlay
    property bool show_shade: false

    readonly property bool editing: CropState.tool_open
    readonly property var box: ({ x: CropState.box_x, y: CropState.box_y,
                                  width: CropState.box_width, height: CropState.box_height })

    Loader {
        objectName: "crop_shade_place"
        active: overlay.show_shade
        sourceComponent: Item {
            id: shade
            objectName: "crop_shade"
            width: overlay.width
            height: overlay.height
            readonly property var bands: CropRules.shades(overlay.width, overlay.height, overlay.box.x,
                                                          overlay.box.y, overlay.box.width, overlay.box.height)
            readonly property color colour: overlay.editing ? Qt.rgba(0, 0, 0, 0xa8 / 255) : "#0a0a09"
            Repeater {
                model: ["top", "bottom", "left", "right"]
                Rectangle {
                    required property string modelData
                    objectName: "crop_shade_" + modelData
                    readonly property var band: shade.bands[modelData]
                    x: band.x
                    y: band.y
                    width: band.width
                    height: band.height
                    color: shade.colour
                }
            }
        }
    }

    Loader {
        objectName: "crop_frame_place"
        active: overlay.editing
        sourceComponent: Rectangle {
            id: frame
            objectName: "crop_frame"
            x: overlay.box.x
            y: overlay.box.y
            width: overlay.box.width
            height: overlay.box.height
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0xd0 / 255)

            Item {
                id: grid
                objectName: "crop_grid"
                property bool fine: CropState.straightening
                readonly property var lines: CropRules.grid(fine)
                width: frame.width
                height: frame.height
                Repeater {
                    objectName: "grid_columns"
                    model: grid.lines.lines
                    Rectangle {
                        required property int index
                        x: grid.width * (index + 1) / grid.lines.divisions
                        width: 1
                        height: grid.height
                        color: grid.lines.colour
                    }
                }
                Repeater {
                    objectName: "grid_rows"
                    model: grid.lines.lines
                    Rectangle {
                        required property int index
                        y: grid.height * (index + 1) / grid.lines.divisions
                        width: grid.width
                        height: 1
                        color: grid.lines.colour
                    }
                }
            }

            CropDragArea {
                objectName: "crop_box_area"
                anchors.fill: parent
                cursor: Qt.SizeAllCursor
                held_cursor: Qt.ClosedHandCursor
                onDragged: (x, phase, y) => CropState.drag_handle(8, frame.x + x, phase, frame.y + y)
                onWheel: wheel => {
                    wheel.accepted = true
                    const turn = PointerRules.turn_of(wheel, EditorState.prefer_pan)
                    const pan = PointerRules.scroll_pans(turn, WindowState.pan_modifiers)
                    CropState.scroll(turn.dx, turn.dy, frame.x + wheel.x, frame.y + wheel.y, pan ? 1 : 0)
                }
            }
        }
    }

    Repeater {
        objectName: "crop_handles"
        model: overlay.editing ? 8 : 0
        CropHandle {
            required property int index
            handle_index: index
            box: overlay.box
        }
    }

    Loader {
        objectName: "crop_knob_place"
        active: overlay.editing
        sourceComponent: CropRotateHandle { box: overlay.box }
    }
}
